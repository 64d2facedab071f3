/*
 * Puts the stored settings, the master-password change and the wipe on one frameless, scrolling
 * card. The constructor stacks header, rule and body; the body's three cards create the controls
 * and connect them. A click or choice is stored at once through guarded(), which tells the handler
 * whether the action went through, and only then do signals go out or the dialog finish. In the
 * other direction, Settings::changed runs _show_settings, which redraws the controls from the
 * store. The lock combo has to exist before the first _show_settings call and before the
 * constructor gives it the focus.
 */
#include "ui/dialogs/settings_dialog.h"

#include "ui/kit/settings.h"

#include "core/vault_settings.h"
#include "ui/dialogs/audit_log_dialog.h"
#include "ui/dialogs/message_dialog.h"
#include "ui/dialogs/quill_dialog.h"
#include "ui/dialogs/vault_dialog_parts.h"
#include "ui/kit/action_guard.h"
#include "ui/kit/dialog_run.h"
#include "ui/kit/secret_text.h"
#include "ui/kit/settings.h"
#include "ui/kit/window_placement.h"
#include "ui/kit/window_shape.h"
#include "ui/look/colours.h"
#include "ui/look/style_texts.h"
#include "ui/look/styles/dialog_parts.h"
#include "ui/look/styles/settings_dialog.h"
#include "ui/look/widget_makers.h"

#include <QComboBox>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

namespace ui {

using namespace look::settings_dialog;

namespace {

// One row of the auto-lock combo; 0 minutes stands for no idle lock.
struct LockChoice {
    const char* text;
    int minutes;
};
// A position here is also the combo's row number: _on_lock_choice turns row 2 into 5 minutes and
// _show_settings turns 5 minutes back into row 2. The combo is filled from this array, so rows can
// be added or moved here alone, but row 0 has to stay "Disabled" because both methods fall back to
// it.
constexpr std::array<LockChoice, 5> LOCK_CHOICES{{
    {"Disabled", 0},
    {"1 min", 1},
    {"5 min", 5},
    {"10 min", 10},
    {"30 min", 30},
}};

// Counted in code points. The message in _chpw spells out the 4, so the two have to change
// together.
constexpr int MIN_PASSWORD_LENGTH = 4;
constexpr int SCROLL_MAX_HEIGHT = 520;
constexpr int CARD_RADIUS = 18; // the card style's corner radius
// The window's margins (14 + 14), the header (62) and the rule under it (1).
constexpr int SCROLL_ROOM_AROUND = 91;
// Lower bound of the clamp in the constructor; it has to stay at or below SCROLL_MAX_HEIGHT, since
// std::clamp is undefined when its bounds cross.
constexpr int SCROLL_LEAST_HEIGHT = 120;

// The name is set on the widget and also filled into the style text, so both come from this one
// argument and cannot drift apart.
QFrame* separator(const QString& name) {
    auto* line = new QFrame;
    line->setObjectName(name);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(SEPARATOR_STYLE.arg(name));
    return line;
}

// A setting row: title above a hint on the left, the control on the right.
QHBoxLayout* setting_row(const QString& title, const QString& hint, QWidget* control) {
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    auto* text = new QVBoxLayout;
    text->setSpacing(3);
    text->addWidget(styled_label(title, ROW_TITLE_STYLE));
    text->addWidget(styled_label(hint, ROW_HINT_STYLE));
    row->addLayout(text);
    // The stretch takes all spare width, which keeps the controls of all rows lined up at the
    // right edge.
    row->addStretch();
    row->addWidget(control);
    return row;
}

// QString::size() counts UTF-16 units, so an emoji outside the basic plane would count twice. Here
// four such emoji give 4, where size() gives 8. A combining accent still counts as a code point of
// its own.
int code_points(const QString& text) {
    return static_cast<int>(text.toUcs4().size());
}

} // namespace

// This body runs before the QWidget base deletes its children, so the three field pointers still
// lead to live widgets.
SettingsDialog::~SettingsDialog() {
    _forget_passwords();
}

SettingsDialog::SettingsDialog(QWidget* parent, const QStringList& lock_sources)
    : QDialog(parent), _lock_sources(lock_sources) {
    setWindowTitle(QStringLiteral("Settings"));
    setFixedWidth(460);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // Without this the 14 px margin around the card would be painted as a solid frame instead of
    // letting the desktop show behind the shadow.
    setAttribute(Qt::WA_TranslucentBackground);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(14, 14, 14, 14);
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("settingsCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(CARD_STYLE);
    auto* shadow = new QGraphicsDropShadowEffect(card);
    shadow->setBlurRadius(46);
    shadow->setOffset(0, 5);
    shadow->setColor(look::violet(150));
    card->setGraphicsEffect(shadow);
    outer->addWidget(card);
    new CardWindowShape(this, card, CARD_RADIUS);

    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_build_header());
    column->addWidget(_build_rule());

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // On a small screen (or a large scale) the body scrolls within the screen's free height.
    const int room = available_area(parent ? parent : this).height() - SCROLL_ROOM_AROUND;
    // With 768 px free the room is 677 and the cap is 520; with 500 px it is 409; with 180 px it
    // is 89, raised to 120 so that some of the body stays usable.
    const int scroll_max = std::clamp(room, SCROLL_LEAST_HEIGHT, SCROLL_MAX_HEIGHT);
    scroll->setMaximumHeight(scroll_max);
    scroll->setStyleSheet(SCROLL_STYLE);
    scroll->viewport()->setAutoFillBackground(false);
    // Built before the heights are settled, because its size hint decides them: under a cap of
    // 520, a body of 480 gets a minimum of 480 and shows whole, while one of 700 gets 520 and
    // scrolls.
    QWidget* body = _build_body();
    scroll->setWidget(body);
    // A scroll area asks for little room of its own; let it show the body up to its maximum height.
    scroll->setMinimumHeight(std::min(body->sizeHint().height(), scroll_max));
    column->addWidget(scroll);
    ignore_stray_enter(this);
    // The dialog opens with the focus on its first setting, not on the close button.
    _lock_combo->setFocus();
}

QWidget* SettingsDialog::_build_header() {
    // The 62 px height is also counted in SCROLL_ROOM_AROUND (28 + 62 + 1 = 91) and in the 76
    // given to _drag (14 + 62). A change here has to be carried to both.
    const auto [header, row] = dialog_header(62, HEADER_STYLE, 20, 16, 12);
    QLabel* badge = styled_label(QStringLiteral("QV"), BADGE_STYLE);
    badge->setFixedSize(36, 36);
    badge->setAlignment(Qt::AlignCenter);
    row->addWidget(badge);
    row->addSpacing(2);
    row->addWidget(styled_label(QStringLiteral("Settings"), TITLE_STYLE));
    row->addStretch();
    add_dialog_close_button(row, this, QStringLiteral("✕"), CLOSE_STYLE, 32);
    return header;
}

QFrame* SettingsDialog::_build_rule() {
    auto* rule = new QFrame;
    // This pixel is part of SCROLL_ROOM_AROUND.
    rule->setFixedHeight(1);
    rule->setStyleSheet(RULE_STYLE);
    return rule;
}

QWidget* SettingsDialog::_build_body() {
    auto* body = new QWidget;
    body->setStyleSheet(look::TRANSPARENT);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 20, 20, 24);
    column->setSpacing(16);
    column->addWidget(_slbl(QStringLiteral("SECURITY")));
    column->addWidget(_build_security_card());
    column->addWidget(_slbl(QStringLiteral("CHANGE MASTER PASSWORD")));
    column->addWidget(_build_password_card());
    column->addWidget(_slbl(QStringLiteral("DANGER ZONE"), true));
    column->addWidget(_build_danger_card());
    return body;
}

// Creates the controls in an order that matters: the combo is filled, set to the stored value and
// only then connected. The switches take their first state from the store as they are made, and
// their clicks go to _flip.
QFrame* SettingsDialog::_build_security_card() {
    // The values the program holds; a settings file it could not read is shown once for the opening.
    const Settings& stored = settings();
    if (!stored.read_error().isEmpty())
        in_box(this)(stored.read_error());
    QFrame* card = _card_frame();
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(16);

    auto* lock_row = new QHBoxLayout;
    lock_row->setSpacing(0);
    lock_row->addWidget(styled_label(QStringLiteral("Auto-lock after"), ROW_TITLE_STYLE));
    lock_row->addStretch();
    QStringList texts;
    for (const LockChoice& choice : LOCK_CHOICES)
        texts << QString::fromLatin1(choice.text);
    _lock_combo = _cmb(texts);
    // At this point the four switch pointers are still null, so this call sets only the combo;
    // _show_settings skips the missing buttons.
    _show_settings();
    // Connected only now, so that opening the dialog writes nothing.
    connect(_lock_combo, &QComboBox::currentIndexChanged, this, &SettingsDialog::_on_lock_choice);
    // A change made elsewhere (another window, a sync) shows here at once.
    connect(&settings(), &Settings::changed, this, &SettingsDialog::_show_settings);
    lock_row->addWidget(_lock_combo);
    column->addLayout(lock_row);

    column->addWidget(separator(QStringLiteral("s1")));
    _clip_tog = _tog(stored.on(core::vault::Switch::auto_clear_clipboard));
    connect(_clip_tog, &QPushButton::clicked, this, &SettingsDialog::_do_clip);
    column->addLayout(setting_row(QStringLiteral("Auto-clear clipboard"),
                                  QStringLiteral("Clears copied passwords after 30 seconds"), _clip_tog));

    using core::vault::Switch;
    // The names are joined for the hint, so two sources read "first, second". An empty list
    // changes only the hint: the switch is still built and can still be flipped and stored.
    const QString found =
        _lock_sources.isEmpty() ? QStringLiteral("not available") : _lock_sources.join(", ");
    column->addWidget(separator(QStringLiteral("s2")));
    // The returned button is kept in a member so that _show_settings can redraw it when the store
    // changes; a row whose button was dropped would go stale.
    _screen_lock_tog =
        _switch_row(column, Switch::lock_on_screen_lock, QStringLiteral("Lock when the screen locks"),
                    QStringLiteral("Screen lock: %1").arg(found));
    column->addWidget(separator(QStringLiteral("s3")));
    _sleep_tog = _switch_row(column, Switch::lock_before_sleep, QStringLiteral("Lock before sleep"),
                             QStringLiteral("Locks before the computer sleeps"));
    column->addWidget(separator(QStringLiteral("s4")));
    _update_tog = _switch_row(column, Switch::check_for_updates, QStringLiteral("Check for updates"),
                              QStringLiteral("Asks the release site for news at each unlock"));

    column->addWidget(separator(QStringLiteral("s5")));
    QPushButton* view_log = dialog_button(QStringLiteral("View"), VIEW_STYLE);
    view_log->setFixedSize(60, 32);
    connect(view_log, &QPushButton::clicked, this, &SettingsDialog::_open_audit_from_settings);
    column->addLayout(setting_row(QStringLiteral("Activity log"),
                                  QStringLiteral("Generated, copied, vault and note actions"), view_log));
    return card;
}

// The three fields share one handler with the button, so Enter in whichever field and a click on
// the button run the same checks in _chpw.
QFrame* SettingsDialog::_build_password_card() {
    QFrame* card = _card_frame();
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(10);
    _cur = _fld(QStringLiteral("Current password"));
    _new1 = _fld(QStringLiteral("New password"));
    _new2 = _fld(QStringLiteral("Confirm new password"));
    for (QLineEdit* field : {_cur, _new1, _new2}) {
        // Enter in a password field tries the change; it never closes the dialog.
        on_enter(field, [this] { _chpw(); });
        column->addWidget(field);
    }
    _pmsg = new QLabel;
    // The fixed height holds the line's place while it is empty, so the button below does not jump
    // when a message appears.
    _pmsg->setFixedHeight(15);
    _pmsg->setStyleSheet(PMSG_EMPTY_STYLE);
    column->addWidget(_pmsg);
    QPushButton* update = dialog_button(QStringLiteral("Update Password"), UPDATE_STYLE);
    update->setFixedHeight(44);
    connect(update, &QPushButton::clicked, this, &SettingsDialog::_chpw);
    column->addWidget(update);
    return card;
}

QFrame* SettingsDialog::_build_danger_card() {
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("dzCard"));
    card->setStyleSheet(DANGER_CARD_STYLE);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(12);

    auto* warning = new QHBoxLayout;
    warning->setSpacing(12);
    QLabel* mark = styled_label(QStringLiteral("!"), DANGER_MARK_STYLE);
    mark->setFixedSize(30, 30);
    mark->setAlignment(Qt::AlignCenter);
    warning->addWidget(mark, 0, Qt::AlignTop);
    QLabel* text = styled_label(
        QStringLiteral("Permanently deletes all passwords and your master password. Cannot be undone."),
        DANGER_TEXT_STYLE);
    text->setWordWrap(true);
    warning->addWidget(text, 1);
    column->addLayout(warning);

    // The click only opens the question in _wipe; nothing is deleted before it is confirmed.
    QPushButton* wipe = dialog_button(QStringLiteral("Wipe Vault and Reset Everything"), WIPE_STYLE);
    wipe->setFixedHeight(44);
    connect(wipe, &QPushButton::clicked, this, &SettingsDialog::_wipe);
    column->addWidget(wipe);
    return card;
}

// A section heading: a dot, the words and a hairline that fills the rest of the width. `danger`
// switches all three from violet to red.
QWidget* SettingsDialog::_slbl(const QString& text, bool danger) {
    const QString& tone = danger ? RED_TONE : VIOLET_TONE;
    const QString& hairline = danger ? RED_HAIRLINE : VIOLET_HAIRLINE;
    auto* label = new QWidget;
    label->setStyleSheet(look::TRANSPARENT);
    auto* row = new QHBoxLayout(label);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* dot = new QLabel;
    dot->setFixedSize(6, 6);
    dot->setStyleSheet(SECTION_DOT_STYLE.arg(tone));
    row->addWidget(dot, 0, Qt::AlignVCenter);
    auto* words = new QLabel(text);
    words->setStyleSheet(SECTION_WORDS_STYLE.arg(tone));
    row->addWidget(words, 0, Qt::AlignVCenter);
    auto* line = new QFrame;
    line->setFixedHeight(1);
    line->setStyleSheet(SECTION_LINE_STYLE.arg(hairline));
    row->addWidget(line, 1);
    return label;
}

QFrame* SettingsDialog::_card_frame() {
    auto* card = new QFrame;
    // The style text is filled with the same name, which ties the rule to this frame. bounded()
    // leaves out its upper end, so the number runs from 10000 to 99999. Should two cards draw the
    // same number, nothing changes, because both carry the same style.
    const QString name = QStringLiteral("icard_%1").arg(QRandomGenerator::global()->bounded(10000, 100000));
    card->setObjectName(name);
    card->setStyleSheet(SECTION_CARD_STYLE.arg(name));
    return card;
}

QLineEdit* SettingsDialog::_fld(const QString& placeholder) {
    auto* field = new QLineEdit;
    field->setPlaceholderText(placeholder);
    field->setEchoMode(QLineEdit::Password);
    field->setFixedHeight(44);
    field->setStyleSheet(FIELD_STYLE);
    vault_parts::set_placeholder_colour(field, look::dialog_parts::PLACEHOLDER);
    return field;
}

QComboBox* SettingsDialog::_cmb(const QStringList& items) {
    auto* combo = new QComboBox;
    combo->addItems(items);
    combo->setFixedSize(120, 38);
    combo->setStyleSheet(COMBO_STYLE);
    return combo;
}

// The button is not checkable: the state lives in Settings, and text and style only mirror it. A
// click therefore changes nothing by itself until _flip has stored the new value.
QPushButton* SettingsDialog::_tog(bool state) {
    auto* button = new QPushButton;
    button->setFixedSize(60, 32);
    button->setCursor(Qt::PointingHandCursor);
    _stog(button, state);
    return button;
}

void SettingsDialog::_stog(QPushButton* button, bool state) {
    button->setText(QLatin1String(state ? "ON" : "OFF"));
    button->setStyleSheet(state ? TOGGLE_ON : TOGGLE_OFF);
}

// Stores the minutes of the chosen row, for example row 3 as 10. The range check matters because
// Qt reports -1 when a combo has no current row; that counts as 0, the disabled lock. The signal
// goes out only after the value was stored, since its listener restarts the idle count from it.
void SettingsDialog::_on_lock_choice(int index) {
    const int minutes =
        index >= 0 && index < static_cast<int>(LOCK_CHOICES.size()) ? LOCK_CHOICES[index].minutes : 0;
    if (guarded(in_box(this), [minutes] { settings().set_auto_lock_minutes(minutes); }))
        emit auto_lock_chosen();
}

// Redraws the combo and the switches from the store. It runs once while the security card is being
// built and again on each Settings::changed, including changes this dialog made itself, so it must
// not write anything back.
void SettingsDialog::_show_settings() {
    const Settings& stored = settings();
    int choice = 0; // minutes the list does not offer show as "Disabled"
    for (int i = 0; i < static_cast<int>(LOCK_CHOICES.size()); ++i)
        if (LOCK_CHOICES[i].minutes == stored.auto_lock_minutes())
            choice = i;
    {
        // Showing what is stored writes nothing.
        const QSignalBlocker quiet(_lock_combo);
        // Unblocked, a move to another row would run _on_lock_choice. If 5 minutes became 7
        // elsewhere, the combo would go from row 2 to row 0 and the handler would store 0 over the
        // 7. Blocked, the combo shows "Disabled" while the store keeps 7.
        _lock_combo->setCurrentIndex(choice);
    }
    using core::vault::Switch;
    // A new switch needs an entry here as well as a row in the card, or it will not follow changes
    // made elsewhere. No signal blocking is needed for these: the buttons react to clicked, which
    // a new text or style does not emit.
    const std::pair<QPushButton*, Switch> switches[] = {{_clip_tog, Switch::auto_clear_clipboard},
                                                        {_screen_lock_tog, Switch::lock_on_screen_lock},
                                                        {_sleep_tog, Switch::lock_before_sleep},
                                                        {_update_tog, Switch::check_for_updates}};
    for (const auto& [button, which] : switches)
        if (button)
            _stog(button, stored.on(which));
}

QPushButton* SettingsDialog::_switch_row(QVBoxLayout* column, core::vault::Switch which, const QString& title,
                                         const QString& hint) {
    QPushButton* button = _tog(settings().on(which));
    // The lambda copies the button pointer and the switch, as both parameters are gone by the time
    // of a click. With `this` as context, the connection ends with the dialog.
    connect(button, &QPushButton::clicked, this, [this, button, which] { _flip(button, which); });
    column->addLayout(setting_row(title, hint, button));
    return button;
}

void SettingsDialog::_do_clip() {
    _flip(_clip_tog, core::vault::Switch::auto_clear_clipboard);
}

// toggle() returns the new state and is evaluated before _stog runs, so when storing throws, the
// button keeps its old look and no signal is sent.
void SettingsDialog::_flip(QPushButton* button, core::vault::Switch which) {
    if (!guarded(in_box(this), [&] { _stog(button, settings().toggle(which)); }))
        return;
    // Only these two switches concern the lock watch; clipboard clearing and the update check are
    // stored without a signal.
    if (which == core::vault::Switch::lock_on_screen_lock || which == core::vault::Switch::lock_before_sleep)
        emit lock_switch_changed();
}

// Checks the current password first, then the new one for being empty, for matching its repeat and
// for length, and stops at the first failure. "abcd" against "abce" fails as a mismatch, and "abc"
// typed twice fails on length (3 < 4). Errors from the vault calls are reported in the card's
// message line rather than in a box. A failed check leaves the fields as typed, so the user can
// correct them.
void SettingsDialog::_chpw() {
    const QString current = _cur->text();
    const QString first = _new1->text();
    const QString second = _new2->text();
    guarded([this](const QString& message) { _show_pmsg(message, false); },
            [&] {
                // A real unlock attempt: a wrong password counts toward the lockout.
                const core::vault::VerifyResult verified = core::vault::verify_master_password(current);
                // Each return leaves only the lambda, so a failed check is not an error to
                // guarded().
                if (!verified.ok)
                    return _show_pmsg(verified.message, false);
                if (first.isEmpty())
                    return _show_pmsg(QStringLiteral("New password cannot be empty."), false);
                if (first != second)
                    return _show_pmsg(QStringLiteral("Passwords do not match."), false);
                if (code_points(first) < MIN_PASSWORD_LENGTH)
                    return _show_pmsg(QStringLiteral("Minimum 4 characters."), false);
                core::vault::set_master_password(first);
                // Comes after the password is set: if setting it throws, the fields keep their
                // text for another try and the success line is never shown.
                _forget_passwords();
                _show_pmsg(QStringLiteral("Password updated."), true);
            });
}

// Serves both the end of a successful change and the destructor, so it has to work on fields that
// are already empty.
void SettingsDialog::_forget_passwords() {
    for (QLineEdit* field : {_cur, _new1, _new2})
        secret_text::wipe_field(field);
}

void SettingsDialog::_show_pmsg(const QString& text, bool success) {
    _pmsg->setText(text);
    _pmsg->setStyleSheet(PMSG_STYLE.arg(success ? VIOLET_TONE : RED_TONE));
}

// The work sits in the callback for "Yes". The dialog finishes only if wipe_all went through;
// after a failure it stays open. WIPED is 2, which keeps it apart from QDialog's own results 0
// (rejected) and 1 (accepted).
void SettingsDialog::_wipe() {
    ask(this, QStringLiteral("Wipe Vault"),
        QStringLiteral("Permanently delete ALL vault entries and master password?\n\nThis CANNOT be undone."),
        QStringLiteral("Yes"), [this] {
            if (guarded(in_box(this), [] { core::vault::wipe_all(); }))
                done(WIPED);
        });
}

void SettingsDialog::_open_audit_from_settings() {
    run_dialog(new AuditLogDialog(this));
}

// A frameless window has no title bar to drag, so press, move and release are all handed to _drag,
// which moves the window itself.
void SettingsDialog::mousePressEvent(QMouseEvent* event) {
    _drag.press(this, event);
}

void SettingsDialog::mouseMoveEvent(QMouseEvent* event) {
    _drag.move(this, event);
}

void SettingsDialog::mouseReleaseEvent(QMouseEvent*) {
    _drag.release();
}

} // namespace ui
