/*
 * Steps through the password history that was loaded once at construction. The index _idx is the
 * state the parts share: the arrows and the timer change it modulo _total, and _update_card()
 * redraws the card, counter and dots from it. Clicks on the arrows also pause the timer, while a
 * timer tick steps only if the carousel is not being held. With an empty history none of the
 * carousel's widgets nor the timer is built, so the methods check _total or _auto_timer before
 * they touch them.
 */
#include "ui/dialogs/history_dialog.h"

#include "core/vault_history.h"
#include "ui/dialogs/message_dialog.h"
#include "ui/dialogs/quill_dialog.h"
#include "ui/kit/action_guard.h"
#include "ui/kit/clipboard.h"
#include "ui/kit/keyboard_focus.h"
#include "ui/kit/one_shot.h"
#include "ui/look/periods.h"
#include "ui/look/styles/dialog_parts.h"
#include "ui/look/styles/history_dialog.h"
#include "ui/look/widget_makers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace ui {

using namespace look::history_dialog;

namespace {

// Upper bound of the dot row; a longer history reuses the same dots in turn.
constexpr int MAX_DOTS = 10;
constexpr int SHOWN_WHOLE = 36;
// Smaller than SHOWN_WHOLE, so a cut text is visibly shorter than the real one: 36 characters are
// shown whole, while 37 become 34 plus the ellipsis, 35 in total.
constexpr int SHOWN_CUT = 34;

QPushButton* make_button(const QString& text, const QString& style, int height) {
    QPushButton* button = dialog_button(text, style);
    button->setFixedHeight(height);
    return button;
}

// Falls back to 0 when the record is not an object or has no numeric "created", so an incomplete
// record still gets a card. Its time then reads as the start of 1970, "Jan 01  00:00" where local
// time is UTC.
qint64 created_of(const core::Json& record) {
    if (!record.is_object())
        return 0;
    const auto it = record.find("created");
    return it != record.end() && it->is_number() ? it->get<qint64>() : 0;
}

} // namespace

QString history_time_text(qint64 created) {
    // The C locale names the months in English whatever the user's locale is.
    return QLocale::c().toString(QDateTime::fromSecsSinceEpoch(created), QStringLiteral("MMM dd  HH:mm"));
}

// Shortens what the card displays and nothing else: _use() and _copy() take the text from
// _shown_password(), which is not cut.
QString history_password_text(const QString& password) {
    if (password.size() <= SHOWN_WHOLE)
        return password;
    return password.left(SHOWN_CUT) + QChar(0x2026);
}

HistoryDialog::HistoryDialog(QWidget* parent) : QDialog(parent), _history(core::vault::load_history()) {
    // Stays fixed for the dialog's lifetime, as does _history, so an index kept below _total
    // remains valid.
    _total = static_cast<int>(_history.size());
    apply_quill_dialog_frame(this, QStringLiteral("Password History"));
    setFixedWidth(460);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 22, 24, 22);
    layout->setSpacing(14);

    auto* header = new QHBoxLayout;
    header->addWidget(styled_label(QStringLiteral("Recent Passwords"), TITLE_STYLE));
    header->addStretch();
    QPushButton* clear_btn = make_button(QStringLiteral("Clear All"), CLEAR_STYLE, 28);
    // No question is asked before clearing, so Enter must never reach this button by accident.
    clear_btn->setAutoDefault(false);
    connect(clear_btn, &QPushButton::clicked, this, &HistoryDialog::_clear_all);
    header->addWidget(clear_btn);
    layout->addLayout(header);

    if (_total == 0)
        _build_empty_state();
    else
        _build_carousel();
}

void HistoryDialog::_build_empty_state() {
    auto* text = styled_label(QStringLiteral("No history yet.\nGenerate a password to start tracking."),
                              EMPTY_TEXT_STYLE);
    text->setAlignment(Qt::AlignCenter);
    layout()->addWidget(text);
    QPushButton* close_btn = make_button(QStringLiteral("Close"), EMPTY_CLOSE_STYLE, 38);
    // Enter closes the empty dialog; the clear button gave up its auto-default above and does not
    // compete for the key.
    close_btn->setDefault(true);
    connect(close_btn, &QPushButton::clicked, this, &QDialog::reject);
    layout()->addWidget(close_btn);
}

void HistoryDialog::_build_carousel() {
    // One widget under the header holds the rest, so that the pointer over any of it (gaps
    // included) counts as being at the carousel; its layout spaces the rows as the dialog's does.
    _carousel = new QWidget;
    this->layout()->addWidget(_carousel);
    auto* layout = new QVBoxLayout(_carousel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);

    _counter = styled_label(QStringLiteral("1 / %1").arg(_total), COUNTER_STYLE);
    _counter->setAlignment(Qt::AlignCenter);
    layout->addWidget(_counter);

    _card = new QFrame;
    _card->setObjectName(QStringLiteral("histCard"));
    _card->setFixedHeight(130);
    _card->setStyleSheet(CARD_STYLE);
    auto* card_layout = new QVBoxLayout(_card);
    card_layout->setContentsMargins(20, 16, 20, 16);
    card_layout->setSpacing(8);
    _ts_lbl = styled_label(QString(), TIME_STYLE);
    _pwd_lbl = styled_label(QString(), PASSWORD_STYLE);
    _pwd_lbl->setWordWrap(true);
    card_layout->addWidget(_ts_lbl);
    card_layout->addWidget(_pwd_lbl);
    layout->addWidget(_card);

    _dots_row = new QHBoxLayout;
    _dots_row->setSpacing(6);
    _dots_row->addStretch();
    // The carousel is built only when _total is at least 1, so there is at least one dot and the
    // modulo in _update_card() cannot divide by zero. The stretches on both sides keep the dots
    // centred.
    for (int i = 0; i < std::min(_total, MAX_DOTS); ++i) {
        auto* dot = new QLabel;
        dot->setFixedSize(8, 8);
        _dots.append(dot);
        _dots_row->addWidget(dot);
    }
    _dots_row->addStretch();
    layout->addLayout(_dots_row);

    auto* nav = new QHBoxLayout;
    nav->setSpacing(10);
    _prev_btn = make_button(QStringLiteral("◀"), ARROW_STYLE, 40);
    _prev_btn->setFixedWidth(40);
    _use_btn = make_button(QStringLiteral("Use This Password"), look::dialog_parts::PRIMARY_BUTTON, 40);
    _use_btn->setDefault(true);
    _next_btn = make_button(QStringLiteral("▶"), ARROW_STYLE, 40);
    _next_btn->setFixedWidth(40);
    nav->addWidget(_prev_btn);
    nav->addWidget(_use_btn);
    nav->addWidget(_next_btn);
    layout->addLayout(nav);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(10);
    _copy_btn = make_button(QStringLiteral("Copy"), COPY_STYLE, 36);
    QPushButton* close_btn = make_button(QStringLiteral("Close"), CLOSE_STYLE, 36);
    bottom->addWidget(_copy_btn);
    bottom->addWidget(close_btn);
    layout->addLayout(bottom);

    // The pause belongs to the click handlers and not to _prev() or _next(), because the timer
    // also steps through _next() and would otherwise pause itself on its own tick.
    connect(_prev_btn, &QPushButton::clicked, this, [this] {
        _prev();
        _pause_auto();
    });
    connect(_next_btn, &QPushButton::clicked, this, [this] {
        _next();
        _pause_auto();
    });
    connect(_use_btn, &QPushButton::clicked, this, [this] {
        _use();
        _pause_auto();
    });
    connect(_copy_btn, &QPushButton::clicked, this, &HistoryDialog::_copy);
    connect(close_btn, &QPushButton::clicked, this, &QDialog::reject);
    // Shortcuts, because a focused button would take the arrow keys to move the focus.
    connect(new QShortcut(QKeySequence(Qt::Key_Left), this), &QShortcut::activated, _prev_btn,
            &QPushButton::click);
    connect(new QShortcut(QKeySequence(Qt::Key_Right), this), &QShortcut::activated, _next_btn,
            &QPushButton::click);

    _auto_timer = new QTimer(this);
    _auto_timer->setInterval(period::HISTORY_ADVANCE_MS);
    connect(_auto_timer, &QTimer::timeout, this, &HistoryDialog::_auto_next);
    _auto_timer->start();
    // The labels were made empty and the dots without a style, so this first draw is what fills
    // them. It has to follow the loop that fills _dots.
    _update_card();
}

// Needs a non-empty history, since it reads the record at _idx; its callers check _total first.
QString HistoryDialog::_shown_password() const {
    return core::json::text(_history.at(_idx), "password");
}

// The focus counts only where it wears its keyboard mark, that is where the keyboard put it: Qt
// puts it on "Use This Password" whenever the dialog opens, a click leaves it on the button
// clicked, and neither says that the reader is at the carousel.
bool HistoryDialog::_held() const {
    const QWidget* focus = QApplication::focusWidget();
    return _carousel->underMouse() ||
           (focus && _carousel->isAncestorOf(focus) && keyboard_focus::mark_of(focus));
}

void HistoryDialog::_update_card() {
    if (_total == 0)
        return;
    const core::Json& record = _history.at(_idx);
    _ts_lbl->setText(history_time_text(created_of(record)));
    _pwd_lbl->setText(history_password_text(_shown_password()));
    _counter->setText(QStringLiteral("%1 / %2").arg(_idx + 1).arg(_total));
    // Dots wrap around when there are more records than dots. With 25 records and 10 dots, index
    // 12 shows "13 / 25" and lights dot 12 % 10 = 2, the third one.
    const int lit = _idx % static_cast<int>(_dots.size());
    for (int i = 0; i < _dots.size(); ++i)
        _dots[i]->setStyleSheet(i == lit ? DOT_LIT : DOT_PLAIN);
}

void HistoryDialog::_prev() {
    if (_total == 0)
        return;
    // _total is added before the modulo because C++ keeps the sign of a negative operand. From
    // index 0 of 5 this gives (0 - 1 + 5) % 5 = 4, the last record; without the addition it would
    // give -1, which is no valid index.
    _idx = (_idx - 1 + _total) % _total;
    _update_card();
}

void HistoryDialog::_next() {
    if (_total == 0)
        return;
    // Wraps from the last record to the first: index 4 of 5 gives 5 % 5 = 0.
    _idx = (_idx + 1) % _total;
    _update_card();
}

// The card stays while it is being read, so "Use This Password" and "Copy" take the password read.
void HistoryDialog::_auto_next() {
    // A tick that arrives while the carousel is held is dropped, not saved up. The timer keeps
    // running, so the card moves at the first later tick that finds it released.
    if (!_held())
        _next();
}

void HistoryDialog::_pause_auto() {
    if (!_auto_timer)
        return;
    _auto_timer->stop();
    // Each pause brings the advance back on its own; the first of them to come restarts it.
    one_shot(this, period::HISTORY_PAUSE_MS, QStringLiteral("auto_restart"),
             [this] { _auto_timer->start(period::HISTORY_ADVANCE_MS); });
}

void HistoryDialog::_use() {
    if (_total == 0)
        return;
    // Set before accept(), because accept() emits the dialog's signals at once and their receivers
    // may already read the choice.
    selected = _shown_password();
    _auto_timer->stop();
    accept();
}

void HistoryDialog::_copy() {
    if (_total == 0)
        return;
    clipboard::copy_secret(_shown_password(), in_box(this));
    _copy_btn->setText(QStringLiteral("Copied ✓"));
    one_shot(this, period::COPY_RETURN_MS, QStringLiteral("copy_return"),
             [this] { _copy_btn->setText(QStringLiteral("Copy")); });
}

void HistoryDialog::_clear_all() {
    // The dialog closes only when guarded() returns true; otherwise it stays open with the cards
    // it already had. Closing by reject() leaves `selected` unset, so clearing is not mistaken for
    // a pick.
    if (guarded(in_box(this), [] { core::vault::clear_history(); }))
        reject();
}

void HistoryDialog::closeEvent(QCloseEvent* event) {
    // The timer is null when the history was empty.
    if (_auto_timer)
        _auto_timer->stop();
    QDialog::closeEvent(event);
}

} // namespace ui
