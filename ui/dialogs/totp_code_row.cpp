/*
 * Shows a live one-time code with its remaining seconds and a copy button. The constructor parses
 * the stored secret; if that fails it shows the reason and creates nothing else. Otherwise _tick
 * computes the code from the clock, driven by a timer that runs only between the show and hide
 * events.
 */
#include "ui/dialogs/totp_code_row.h"

#include "core/clock.h"
#include "ui/dialogs/message_dialog.h"
#include "ui/dialogs/vault_dialog_parts.h"
#include "ui/kit/action_guard.h"
#include "ui/kit/clipboard.h"
#include "ui/kit/secret_text.h"
#include "ui/look/styles/dialog_parts.h"
#include "ui/look/styles/password_view_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace ui {

using namespace vault_parts;

TotpCodeRow::TotpCodeRow(const QString& stored, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    QString error;
    _params = core::totp::parse(stored, &error);
    if (!_params) {
        auto* reason = new QLabel(error);
        reason->setTextFormat(Qt::PlainText);
        reason->setWordWrap(true);
        reason->setStyleSheet(look::dialog_parts::DIM_LINE);
        row->addWidget(reason);
        // Leaves _code and _timer null; the destructor and the show and hide events test for that,
        // and _tick, which does not, is reached only through widgets made below.
        return;
    }
    _code = new QLineEdit;
    _code->setReadOnly(true);
    _code->setFixedHeight(40);
    _code->setStyleSheet(look::password_view_dialog::PASSWORD_FIELD);
    set_letter_spacing(_code, 2);
    _left = new QLabel;
    _left->setStyleSheet(look::dialog_parts::DIM_LINE);
    _copy_btn = secondary_button(QStringLiteral("Copy Code"), 40);
    connect(_copy_btn, &QPushButton::clicked, this, &TotpCodeRow::_copy);
    row->addWidget(_code, 1);
    row->addWidget(_left);
    row->addWidget(_copy_btn);
    // One reading a second, and only while shown: the labels repaint only when their text changes.
    _timer = new QTimer(this);
    _timer->setInterval(1000);
    connect(_timer, &QTimer::timeout, this, &TotpCodeRow::_tick);
    // Fills the labels before the first show, so the row is laid out with real text.
    _tick();
}

TotpCodeRow::~TotpCodeRow() {
    if (_code)
        secret_text::wipe_field(_code);
}

void TotpCodeRow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (_timer) {
        // The timer fires only after a full second, so a row shown again would keep its old code
        // until then.
        _tick();
        _timer->start();
    }
}

void TotpCodeRow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (_timer)
        _timer->stop();
}

// Needs parsed _params.
void TotpCodeRow::_tick() {
    const core::totp::Code now = core::totp::code_at(*_params, core::clock::now());
    if (_code->text() != now.code)
        _code->setText(now.code);
    const QString left = QStringLiteral("%1s").arg(now.seconds_left);
    if (_left->text() != left)
        _left->setText(left);
}

void TotpCodeRow::_copy() {
    // The shown code can be up to a second old; reading the clock again avoids copying one that
    // has just run out.
    _tick();
    clipboard::copy_secret(_code->text(), in_box(window()));
}

} // namespace ui
