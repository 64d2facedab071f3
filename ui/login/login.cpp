/*
 * Builds the login window, checks or sets the master password and emits `unlocked` when the vault
 * may be opened. The button and the Enter key lead to _action() and _check(): a first run stores
 * the new password at once, while unlock mode hands the check to a worker thread and
 * _finish_verify() takes the answer back on the window's thread. A right password then goes
 * through _merge_copies(), which may ask for an earlier password before it lets the user in.
 * `_checking` marks a check under way, `_asks_earlier` makes the next submit count as that earlier
 * password, and `_first_run` picks the mode. Closing or destroying the window drops a running
 * check and wipes the fields.
 */
#include "ui/login/login.h"

#include "app/shortcut.h"
#include "core/error_report.h"
#include "core/store_error.h"
#include "core/sync_merge.h"
#include "core/vault_settings.h"
#include "core/wiped_stack_thread.h"
#include "ui/dialogs/message_dialog.h"
#include "ui/kit/action_guard.h"
#include "ui/kit/secret_text.h"
#include "ui/kit/window_placement.h"
#include "ui/kit/window_shape.h"
#include "ui/look/colours.h"
#include "ui/look/periods.h"
#include "ui/look/style_texts.h"
#include "ui/look/styles/login.h"
#include "ui/look/widget_makers.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace ui {

namespace {

constexpr int CARD_RADIUS = 18; // the card style's corner radius

// No offset, so the shadow spreads evenly to all sides. The effect has no owner until
// setGraphicsEffect() takes it, and an effect serves one widget, so each widget needs a call of
// its own.
QGraphicsDropShadowEffect* glow(int blur, const QColor& colour) {
    auto* effect = new QGraphicsDropShadowEffect;
    effect->setBlurRadius(blur);
    effect->setOffset(0, 0);
    effect->setColor(colour);
    return effect;
}

// Shared by _build_body() and _wipe_confirmed(), so a window that turns to first-run mode gets the
// same spacing as one built in it. With the confirm field hidden the gap is 0, leaving just the 10
// pixels under the password field.
int confirm_gap(bool first_run) {
    return first_run ? 10 : 0;
}

} // namespace

LoginWindow::LoginWindow(const QIcon& icon, QWidget* parent) : QWidget(parent), _icon(icon) {
    core::vault::forget_storage_key();
    setWindowTitle(QStringLiteral("QuillVane"));
    setWindowFlags(Qt::FramelessWindowHint | Qt::Window);
    setAttribute(Qt::WA_TranslucentBackground);
    if (!icon.isNull())
        setWindowIcon(icon);

    // An unreadable settings file may still hold the only verification hash: never offer to
    // create a new password over it. Unlock mode keeps the wipe as the explicit way out.
    bool settings_unreadable = false;
    // This comes before any widget is built because _build_body() picks texts and visibility from
    // `_first_run`. If the call throws, the assignment is skipped and unlock mode stands.
    try {
        _first_run = !core::vault::has_master_password();
    } catch (const core::StoreError& error) {
        core::report_error(error.message());
        // Only noted here: the status label that shows the message does not exist until
        // _build_body() has run.
        settings_unreadable = true;
    }

    auto* outer = new QVBoxLayout(this);
    // The margin leaves room for the card's glow, which could not be painted outside the window.
    outer->setContentsMargins(14, 14, 14, 14);
    _card = new QWidget;
    _card->setObjectName(QStringLiteral("loginCard"));
    _card->setAttribute(Qt::WA_StyledBackground);
    _card->setStyleSheet(look::login::CARD);
    _card->setGraphicsEffect(glow(45, look::violet(170)));
    auto* card_layout = new QVBoxLayout(_card);
    card_layout->setContentsMargins(0, 0, 0, 0);
    card_layout->setSpacing(0);
    card_layout->addWidget(_build_title_bar());
    auto* rule = new QWidget;
    rule->setFixedHeight(1);
    rule->setStyleSheet(look::login::RULE);
    card_layout->addWidget(rule);
    card_layout->addWidget(_build_body());
    outer->addWidget(_card);
    new CardWindowShape(this, _card, CARD_RADIUS);

    if (settings_unreadable)
        _status->setText(QStringLiteral("The settings file cannot be read."));
    // Needs the finished card and fields to measure, and must come before the next line, which
    // passes the resulting size on.
    _resize_for_mode();
    (new WindowPlacement(this, QStringLiteral("login"), size()))->restore();

    _type_timer = new QTimer(this);
    _type_timer->setInterval(period::TYPEWRITER_MS);
    connect(_type_timer, &QTimer::timeout, this, &LoginWindow::_type_step);
    // With `this` as context the call is dropped if the window is destroyed before the delay is
    // over.
    QTimer::singleShot(period::SHORTCUT_DELAY_MS, this, [] { app::_create_shortcut(); });
    // Two timers run the subtitle: this one fires once and starts the typing, the repeating one
    // above adds a character per tick. Keeping it as a member lets _wipe_confirmed() cancel a
    // typing that has not begun.
    _type_delay = new QTimer(this);
    _type_delay->setSingleShot(true);
    _type_delay->setInterval(period::TYPEWRITER_DELAY_MS);
    connect(_type_delay, &QTimer::timeout, this, &LoginWindow::_typewriter);
    _type_delay->start();
}

// The worker uses this window's fields, so the check is dropped before they go. The password
// fields are children, which QWidget deletes after this body, so they can still be wiped here.
LoginWindow::~LoginWindow() {
    _drop_verify();
    forget_passwords();
}

void LoginWindow::forget_passwords() {
    secret_text::wipe_field(pwd);
    secret_text::wipe_field(confirm);
}

void LoginWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Typing can start at once, at start and after every lock.
    pwd->setFocus(Qt::ActiveWindowFocusReason);
}

// A closed window may live on as an object, so the check and the typed passwords are dropped here
// and not left to the destructor.
void LoginWindow::closeEvent(QCloseEvent* event) {
    _drop_verify();
    forget_passwords();
    QWidget::closeEvent(event);
}

QWidget* LoginWindow::_build_title_bar() {
    auto* bar = new QWidget;
    bar->setFixedHeight(46);
    bar->setStyleSheet(look::login::TITLE_BAR);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 0, 12, 0);
    row->setSpacing(8);
    auto* badge = styled_label(QStringLiteral("QV"), look::login::TITLE_BADGE);
    badge->setFixedSize(28, 28);
    badge->setAlignment(Qt::AlignCenter);
    row->addWidget(badge);
    row->addSpacing(6);
    row->addWidget(styled_label(QStringLiteral("QuillVane"), look::login::TITLE_NAME));
    row->addStretch();
    auto* close_button = new QPushButton(QStringLiteral("✕"));
    close_button->setFixedSize(28, 28);
    close_button->setCursor(Qt::PointingHandCursor);
    close_button->setStyleSheet(look::login::CLOSE_BUTTON);
    // Quits the whole application, not just this window.
    connect(close_button, &QPushButton::clicked, qApp, &QApplication::quit);
    row->addWidget(close_button);
    return bar;
}

// Enter in either field does the same as the button, so in first-run mode it submits from the
// password field too.
QLineEdit* LoginWindow::_field(const QString& placeholder) {
    auto* field = new QLineEdit;
    field->setPlaceholderText(placeholder);
    field->setEchoMode(QLineEdit::Password);
    field->setFixedHeight(46);
    field->setStyleSheet(look::login::PASSWORD_FIELD);
    connect(field, &QLineEdit::returnPressed, this, &LoginWindow::_action);
    return field;
}

// Makes the widgets of both modes and hides those the current one does not use, so
// _wipe_confirmed() can switch modes without building anything again.
QWidget* LoginWindow::_build_body() {
    auto* body = new QWidget;
    body->setStyleSheet(look::TRANSPARENT);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(36, 22, 36, 28);
    column->setSpacing(0);

    auto* badge_row = new QHBoxLayout;
    auto* badge = styled_label(QStringLiteral("QV"), look::login::BADGE + look::login::DISPLAY_FONT);
    badge->setFixedSize(56, 56);
    badge->setAlignment(Qt::AlignCenter);
    badge->setGraphicsEffect(glow(30, look::orchid(200)));
    badge_row->addStretch();
    badge_row->addWidget(badge);
    badge_row->addStretch();
    column->addLayout(badge_row);
    column->addSpacing(12);

    auto* title = styled_label(QStringLiteral("QuillVane"), look::login::TITLE + look::login::DISPLAY_FONT);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    column->addSpacing(5);

    _sub = styled_label(_subtitle(), look::login::SUBTITLE);
    _sub->setAlignment(Qt::AlignCenter);
    column->addWidget(_sub);
    column->addSpacing(20);

    _status = styled_label(QString(), look::ERROR_LINE);
    _status->setAlignment(Qt::AlignCenter);
    // A fixed height keeps the fields below from moving when a message appears or goes.
    _status->setFixedHeight(16);
    column->addWidget(_status);
    column->addSpacing(6);

    pwd = _field(QStringLiteral("Master Password"));
    column->addWidget(pwd);
    column->addSpacing(10);
    confirm = _field(QStringLiteral("Confirm Password"));
    confirm->setVisible(_first_run);
    column->addWidget(confirm);
    // Kept as a member, unlike the other gaps, because _wipe_confirmed() has to change its size.
    // The layout owns it once it is added.
    _confirm_gap = new QSpacerItem(0, confirm_gap(_first_run), QSizePolicy::Minimum, QSizePolicy::Fixed);
    column->addSpacerItem(_confirm_gap);

    btn = new QPushButton(_first_run ? QStringLiteral("Create Vault") : QStringLiteral("Unlock Vault"));
    btn->setFixedHeight(48);
    btn->setCursor(Qt::PointingHandCursor);
    btn->setStyleSheet(look::login::ACTION_BUTTON);
    connect(btn, &QPushButton::clicked, this, &LoginWindow::_action);
    column->addWidget(btn);
    column->addSpacing(16);

    _wipe_btn = new QPushButton(QStringLiteral("Wipe vault and start over"));
    _wipe_btn->setCursor(Qt::PointingHandCursor);
    _wipe_btn->setStyleSheet(look::login::WIPE_LINK);
    _wipe_btn->setVisible(!_first_run);
    connect(_wipe_btn, &QPushButton::clicked, this, &LoginWindow::_wipe);
    column->addWidget(_wipe_btn);
    return body;
}

// Worked out from the mode at each call, so the caller must have set `_first_run` first.
QString LoginWindow::_subtitle() const {
    return _first_run ? QStringLiteral("CREATE MASTER PASSWORD") : QStringLiteral("CYBER VAULT");
}

void LoginWindow::_resize_for_mode() {
    // The mode's height, or more where this system's fonts make the card's content taller than
    // the mode's height allows: squeezed, the title would overlap the badge and the button the field.
    // After a wipe the card's and the body's sizes are still cached from unlock mode (its wipe
    // link included): measured from the cache, the window grew and its fields sat lower.
    for (QWidget* inner : {pwd->parentWidget(), static_cast<QWidget*>(_card)}) {
        // Goes from the inside out, body, then card, then the window's own layout, so each one
        // measures contents that are already refreshed.
        inner->layout()->invalidate();
        inner->updateGeometry();
    }
    layout()->invalidate();
    // In first-run mode a content minimum of 400 gives a height of 430, and one of 460 gives 460.
    const int height = std::max(_first_run ? 430 : 370, layout()->totalMinimumSize().height());
    setFixedSize(390, height);
}

// Cuts the message to 60 characters, so with the prefix the line holds 67 at most.
void LoginWindow::show_error(const QString& message) {
    _status->setText(QStringLiteral("Error: ") + message.left(60));
}

// Stay has two meanings here: the input was turned down with a message, or the check has gone to
// the worker and _finish_verify() will bring the real outcome. While an earlier password is being
// asked for, the text goes straight to the merge, because the master password has already passed;
// an empty text then means to go on without it.
LoginWindow::Outcome LoginWindow::_check(const QString& password) {
    if (_asks_earlier)
        return _merge_copies(password.isEmpty() ? std::nullopt : std::optional<QString>(password));
    if (password.isEmpty()) {
        _status->setText(QStringLiteral("Password cannot be empty."));
        return Outcome::Stay;
    }
    Outcome outcome = Outcome::Stay;
    guarded([this](const QString& message) { show_error(message); },
            [&] {
                if (_first_run) {
                    // These early returns leave `outcome` at Stay, so the fields keep their text
                    // and the user can correct it.
                    if (password != confirm->text())
                        return _status->setText(QStringLiteral("Passwords do not match."));
                    // Counts code points, not UTF-16 units: two emoji have a size() of 4 but count
                    // as 2 here and are turned down.
                    if (password.toUcs4().size() < 4)
                        return _status->setText(QStringLiteral("Minimum 4 characters."));
                    core::vault::set_master_password(password);
                    outcome = Outcome::Unlocked;
                    return;
                }
                _start_verify(password);
            });
    return outcome;
}

void LoginWindow::_start_verify(const QString& password) {
    // The password, the result and the failure are shared with the worker. They are set before the
    // thread is made and read again after it is gone, so no lock guards them; other code must not
    // touch them in between.
    _checked_password = password;
    _verified = {};
    _verify_failure = nullptr;
    _show_working(true);
    // The whole check runs on a wiped stack: the key passes through the worker's locals.
    _checking = std::make_unique<core::WipedStackThread>([this] {
        // An exception must not leave the thread's function, so it is stored and thrown again in
        // _finish_verify(), where guarded() can show it.
        try {
            _verified = _verify(_checked_password);
        } catch (...) {
            _verify_failure = std::current_exception();
        }
        // Queued, so that _finish_verify() runs on the window's thread, where widgets may be
        // touched. Qt discards the call if the window is destroyed first.
        QMetaObject::invokeMethod(this, &LoginWindow::_finish_verify, Qt::QueuedConnection);
    });
    emit verifying(true);
}

void LoginWindow::_finish_verify() {
    if (!_checking)
        return; // dropped by a close meanwhile
    // The thread goes first, because the worker reads the password that the next line wipes.
    _checking.reset();
    secret_text::wipe(_checked_password);
    _show_working(false);
    Outcome outcome = Outcome::Stay;
    guarded([this](const QString& message) { show_error(message); },
            [&] {
                // The exchange empties the stored failure as it is thrown, so it cannot be raised
                // a second time.
                if (_verify_failure)
                    std::rethrow_exception(std::exchange(_verify_failure, nullptr));
                if (_verified.ok) {
                    // A right password is not yet an unlock: copies that wait for an earlier
                    // password turn this into Refused, and the window stays to ask for it.
                    outcome = _merge_copies(std::nullopt);
                    return;
                }
                // Refused, unlike Stay, makes _finish() clear the field for a new try.
                _status->setText(_verified.message);
                outcome = Outcome::Refused;
            });
    _finish(outcome);
    emit verifying(false);
}

// Does nothing when no check is running, so a close followed by the destructor is fine. The lines
// after reset() use fields the worker writes, so they count on the thread having ended by then.
// `verifying(false)` is emitted here too, so a listener that heard `true` is not left waiting.
void LoginWindow::_drop_verify() {
    if (!_checking)
        return;
    _checking.reset();
    secret_text::wipe(_checked_password);
    _verify_failure = nullptr;
    // Nobody is left to open the vault with a key the check may have left held.
    if (_verified.ok)
        core::vault::forget_storage_key();
    _show_working(false);
    emit verifying(false);
}

// Runs in unlock mode only, since a first run starts no check, hence the fixed button text.
// Disabling the field takes the focus from it, so the focus is given back once the inputs work
// again.
void LoginWindow::_show_working(bool working) {
    for (QWidget* input : {static_cast<QWidget*>(pwd), static_cast<QWidget*>(confirm),
                           static_cast<QWidget*>(btn), static_cast<QWidget*>(_wipe_btn)})
        input->setEnabled(!working);
    btn->setText(working ? QStringLiteral("Unlocking...") : QStringLiteral("Unlock Vault"));
    if (!working)
        pwd->setFocus(Qt::OtherFocusReason);
}

// `earlier` is empty on the first pass after the check and when the user leaves the field blank. A
// merge that fails shows its error and returns Stay, which does not unlock.
LoginWindow::Outcome LoginWindow::_merge_copies(const std::optional<QString>& earlier) {
    core::sync::MergeReport report;
    if (!guarded([this](const QString& message) { show_error(message); },
                 [&] { report = core::sync::merge_conflict_copies(false, [&earlier] { return earlier; }); }))
        return Outcome::Stay;
    // `_asks_earlier` stays set here, so the next text is again taken as an earlier password and
    // not as the master password.
    if (earlier && !report.refused.empty()) {
        _status->setText(QStringLiteral("That is not the earlier master password."));
        return Outcome::Refused;
    }
    // Asks once. If the user answers with an empty field, the flag is already set, this test fails
    // and the vault opens with those copies still waiting.
    if (!_asks_earlier && !report.waiting.empty()) {
        _asks_earlier = true;
        _status->setText(QStringLiteral("Changes from another computer need your earlier master password "
                                        "(leave it empty to merge them later)."));
        return Outcome::Refused;
    }
    _asks_earlier = false;
    return Outcome::Unlocked;
}

void LoginWindow::_action() {
    if (_checking)
        return; // the check under way answers first
    QString password = pwd->text();
    const Outcome outcome = _check(password);
    // Only a reference to the field's own characters: dropping it lets the field's wipe reach them.
    secret_text::wipe(password);
    // When a check has just started the outcome is Stay and this does nothing; _finish_verify()
    // calls _finish() again with the answer.
    _finish(outcome);
}

void LoginWindow::_finish(Outcome outcome) {
    if (outcome == Outcome::Refused)
        secret_text::wipe_field(pwd);
    else if (outcome == Outcome::Unlocked)
        emit unlocked();
}

void LoginWindow::_wipe() {
    ask(this, QStringLiteral("Wipe Vault"),
        QStringLiteral("Permanently delete ALL vault entries and master password?\n\nThis CANNOT be undone."),
        QStringLiteral("Yes"), [this] { _wipe_confirmed(); });
}

// The window changes mode only after the wipe has succeeded; on a failure it shows the error and
// stays as it was. `_first_run` is set before the subtitle and the size are worked out, since both
// depend on it.
void LoginWindow::_wipe_confirmed() {
    if (!guarded([this](const QString& message) { show_error(message); }, [] { core::vault::wipe_all(); }))
        return;
    _first_run = true;
    // The new subtitle stands at once: neither a typing nor one still to start retypes it.
    _type_delay->stop();
    _type_timer->stop();
    _sub->setText(_subtitle());
    _status->clear();
    forget_passwords();
    confirm->show();
    // The gap a first-run window is built with, so the button does not sit on the field.
    _confirm_gap->changeSize(0, confirm_gap(true), QSizePolicy::Minimum, QSizePolicy::Fixed);
    btn->setText(QStringLiteral("Create Vault"));
    _wipe_btn->hide();
    // Comes after the field, the gap and the link have changed, because it measures them; it also
    // invalidates the layout, which a spacer needs before its new size counts.
    _resize_for_mode();
    pwd->setFocus(Qt::OtherFocusReason);
}

void LoginWindow::_typewriter() {
    _typed = 0;
    _sub->clear();
    _type_timer->start();
}

// For "CYBER VAULT", 11 characters long, the fifth tick shows "CYBER_" and the eleventh shows the
// whole text without the cursor and stops the timer.
void LoginWindow::_type_step() {
    const QString full = _subtitle();
    ++_typed;
    if (_typed >= full.size()) {
        _sub->setText(full);
        _type_timer->stop();
        return;
    }
    _sub->setText(full.left(_typed) + QLatin1Char('_'));
}

// A frameless window has no system title bar to drag it by, so press, move and release are handed
// to `_drag`, which moves the window instead.
void LoginWindow::mousePressEvent(QMouseEvent* event) {
    _drag.press(this, event);
}

void LoginWindow::mouseMoveEvent(QMouseEvent* event) {
    _drag.move(this, event);
}

void LoginWindow::mouseReleaseEvent(QMouseEvent*) {
    _drag.release();
}

} // namespace ui
