/*
 * Shows how far an import on a worker thread has come and passes on the user's wish to stop it. A
 * timer in the window's own thread reads the shared state, so the worker needs no access to the
 * widgets. Cancelling merely requests a stop; the dialog closes after `ended` is set.
 */
#include "ui/dialogs/import_progress_dialog.h"
#include "ui/dialogs/vault_dialog_parts.h"
#include "ui/look/periods.h"
#include "ui/look/styles/import_progress_dialog.h"
#include "ui/look/styles/message_dialog.h"
#include "ui/look/widget_makers.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace ui {

namespace {
constexpr int WIDTH = 360;
constexpr int SIDE_MARGIN = 28;
constexpr int BAR_HEIGHT = 10;
constexpr int BUTTON_HEIGHT = 40;
} // namespace

ImportProgressDialog::ImportProgressDialog(QWidget* parent, std::shared_ptr<const ImportShared> shared,
                                           std::stop_source stop, const QString& status)
    : QDialog(parent), _shared(std::move(shared)), _stop(std::move(stop)) {
    const QString title = QStringLiteral("Import Vault");
    QVBoxLayout* layout = vault_parts::dialog_layout(this, title, WIDTH, SIDE_MARGIN, 24, 26, 14);
    layout->addWidget(vault_parts::title_caption(title.toUpper()));
    layout->addWidget(vault_parts::divider());
    _status = styled_label(status, look::message_dialog::TEXT, Qt::PlainText);
    layout->addWidget(_status);
    _bar = new QProgressBar;
    _bar->setRange(0, 100);
    _bar->setTextVisible(false);
    _bar->setFixedHeight(BAR_HEIGHT);
    _bar->setStyleSheet(look::import_progress_dialog::BAR);
    layout->addWidget(_bar);
    layout->addSpacing(8);
    _cancel = vault_parts::secondary_button(QStringLiteral("Cancel"), BUTTON_HEIGHT);
    connect(_cancel, &QPushButton::clicked, this, &ImportProgressDialog::reject);
    layout->addWidget(_cancel);

    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, &ImportProgressDialog::_poll);
    poll->start(period::IMPORT_POLL_MS);
}

void ImportProgressDialog::reject() {
    // With the worker finished there is nothing to wait for, so the dialog may close at once.
    if (_shared->ended.load()) {
        QDialog::reject();
        return;
    }
    // The worker stops at its next entry, or after reading the file; until then the card stays.
    _stop.request_stop();
    _status->setText(QStringLiteral("Cancelling..."));
    _cancel->setEnabled(false);
}

void ImportProgressDialog::_poll() {
    _bar->setValue(_shared->percent.load());
    // `cancelled` is a plain bool, so it may be read only after `ended` loads as true; that load
    // makes the worker's earlier writes visible here.
    if (!_shared->ended.load())
        return;
    // The worker's flag decides, not the click: a cancel that came too late still ends accepted.
    // So does a failed step, whose error is left in the shared state.
    if (_shared->cancelled)
        QDialog::reject();
    else
        accept();
}

} // namespace ui
