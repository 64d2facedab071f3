#include "ui/dialogs/settings_dialog.h"

#include "core/vault_settings.h"
#include "ui/action_guard.h"
#include "ui/dialogs/audit_log_dialog.h"
#include "ui/dialogs/quill_dialog.h"
#include "ui/dialogs/vault_dialog_parts.h"
#include "ui/look/colours.h"
#include "ui/look/style_texts.h"
#include "ui/secret_text.h"

#include <QColor>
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
#include <array>

namespace ui {

namespace {

struct LockChoice {
    const char* text;
    int minutes;
};
constexpr std::array<LockChoice, 5> LOCK_CHOICES{{
    {"Disabled", 0},
    {"1 min", 1},
    {"5 min", 5},
    {"10 min", 10},
    {"30 min", 30},
}};

const char* const CARD_STYLE =
    "QWidget#settingsCard{background:#0a0814;border:1px solid rgba(123,47,255,0.4);border-radius:18px;}";
const char* const HEADER_STYLE =
    "background:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 #100828,stop:1 #0a0814);"
    "border-top-left-radius:17px;border-top-right-radius:17px;"
    "border-bottom:1px solid rgba(123,47,255,0.18);";
const char* const BADGE_STYLE =
    "background:qlineargradient(x1:0,y1:0,x2:1,y2:1,stop:0 #5b1fcc,stop:1 #9b40f0);"
    "border-radius:10px;color:white;font-size:12px;font-weight:800;"
    "letter-spacing:0.5px;border:none;";
const char* const TITLE_STYLE =
    "color:white;font-size:16px;font-weight:800;letter-spacing:2px;background:transparent;border:none;";
const char* const CLOSE_STYLE =
    "QPushButton{padding:0;background:transparent;color:#4a3366;border:none;font-size:14px;"
    "font-weight:700;border-radius:9px;}"
    "QPushButton:hover{background:#ff2d6f;color:white;}";
const char* const RULE_STYLE = "background:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 rgba(123,47,255,0.5),"
                               "stop:0.6 rgba(123,47,255,0.15),stop:1 transparent);border:none;";
const char* const SCROLL_STYLE =
    "QScrollArea{background:transparent;border:none;}"
    "QScrollBar:vertical{width:3px;background:transparent;border-radius:2px;}"
    "QScrollBar::handle:vertical{background:#2d1f45;border-radius:2px;min-height:20px;}"
    "QScrollBar::handle:vertical:hover{background:#7b2fff;}"
    "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0;}";
const char* const FIELD_STYLE = "QLineEdit{background:#080614;border:1px solid #1c1530;border-radius:12px;"
                                "padding:0 14px;color:#e2d5f8;font-size:13px;}"
                                "QLineEdit:focus{border:1.5px solid #7b2fff;background:#0d0a1e;}";
const char* const COMBO_STYLE = "QComboBox{background:#080614;border:1px solid #1c1530;border-radius:11px;"
                                "padding:0 12px;color:#c4b4d8;font-size:12px;}"
                                "QComboBox::drop-down{width:20px;border:none;}"
                                "QComboBox QAbstractItemView{background:#0e0b1c;border:1px solid #2a1a40;"
                                "color:#c4b4d8;selection-background-color:#7b2fff;outline:none;}";
const char* const TOGGLE_ON =
    "QPushButton{background:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 #5b1fcc,stop:1 #9b40f0);color:white;"
    "border:none;border-radius:10px;font-size:11px;font-weight:700;}QPushButton:hover{background:"
    "qlineargradient("
    "x1:0,y1:0,x2:1,y2:0,stop:0 #7b2fff,stop:1 #b060ff);}";
const char* const TOGGLE_OFF =
    "QPushButton{background:#110e20;color:#3d2a55;border:1px solid #1c1530;border-radius:"
    "10px;font-size:11px;font-weight:600;}QPushButton:hover{border-color:#7b2fff;color:"
    "#9b40f0;}";
const char* const VIEW_STYLE =
    "QPushButton{padding:0;background:#110e20;color:#9b40f0;border:1px solid #1c1530;"
    "border-radius:10px;font-size:11px;font-weight:600;}"
    "QPushButton:hover{border-color:#7b2fff;color:#c4b4d8;}";
const char* const ROW_TITLE_STYLE =
    "color:#c4b4d8;font-size:13px;font-weight:600;background:transparent;border:none;";
const char* const ROW_HINT_STYLE = "color:#3d2a55;font-size:10px;background:transparent;border:none;";
const char* const SEPARATOR_STYLE = "QFrame#%1{background:rgba(123,47,255,0.1);max-height:1px;border:none;}";
const char* const PMSG_STYLE = "color:%1;font-size:11px;background:transparent;border:none;padding-left:2px;";
const char* const UPDATE_STYLE =
    "QPushButton{background:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 #5b1fcc,stop:1 #9b40f0);color:white;"
    "border:none;border-radius:12px;font-weight:700;font-size:13px;letter-spacing:0.5px;}"
    "QPushButton:hover{background:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 #7b2fff,stop:1 #b060ff);}"
    "QPushButton:pressed{background:#4a1aaa;}";
const char* const DANGER_CARD_STYLE = "QFrame#dzCard{background:rgba(220,20,50,0.06);border:1px solid "
                                      "rgba(220,30,60,0.2);border-radius:14px;}QFrame#dzCard "
                                      "QLabel{background:transparent;border:none;}";
const char* const DANGER_MARK_STYLE = "background:rgba(220,30,60,0.12);border:1px solid rgba(220,30,60,0.3);"
                                      "border-radius:9px;color:#f87171;font-weight:800;font-size:14px;";
const char* const DANGER_TEXT_STYLE =
    "color:#4a3040;font-size:11px;line-height:1.5;background:transparent;border:none;";
const char* const WIPE_STYLE = "QPushButton{background:rgba(220,30,60,0.08);color:#f87171;"
                               "border:1px solid rgba(220,30,60,0.25);border-radius:12px;font-weight:700;"
                               "font-size:12px;}QPushButton:hover{background:#ff2d6f;color:white;"
                               "border-color:#ff2d6f;}QPushButton:pressed{background:#cc1050;}";

const char* const SUCCESS_COLOUR = "#9b40f0";
const char* const FAILURE_COLOUR = "#f87171";
constexpr int MIN_PASSWORD_LENGTH = 4;
constexpr int SCROLL_MAX_HEIGHT = 520;

QFrame* separator(const QString& name) {
    auto* line = new QFrame;
    line->setObjectName(name);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QString::fromLatin1(SEPARATOR_STYLE).arg(name));
    return line;
}

// A setting row: title above a hint on the left, the control on the right.
QHBoxLayout* setting_row(const QString& title, const QString& hint, QWidget* control) {
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    auto* text = new QVBoxLayout;
    text->setSpacing(3);
    text->addWidget(dialog_label(title, ROW_TITLE_STYLE));
    text->addWidget(dialog_label(hint, ROW_HINT_STYLE));
    row->addLayout(text);
    row->addStretch();
    row->addWidget(control);
    return row;
}

int code_points(const QString& text) {
    return static_cast<int>(text.toUcs4().size());
}

} // namespace

SettingsDialog::~SettingsDialog() {
    _forget_passwords();
}

SettingsDialog::SettingsDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Settings"));
    setFixedWidth(460);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(14, 14, 14, 14);
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("settingsCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QLatin1String(CARD_STYLE));
    auto* shadow = new QGraphicsDropShadowEffect(card);
    shadow->setBlurRadius(46);
    shadow->setOffset(0, 5);
    shadow->setColor(look::violet(150));
    card->setGraphicsEffect(shadow);
    outer->addWidget(card);

    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_build_header());
    column->addWidget(_build_rule());

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMaximumHeight(SCROLL_MAX_HEIGHT);
    scroll->setStyleSheet(QLatin1String(SCROLL_STYLE));
    scroll->viewport()->setAutoFillBackground(false);
    QWidget* body = _build_body();
    scroll->setWidget(body);
    // A scroll area asks for little room of its own; let it show the body up to its maximum height.
    scroll->setMinimumHeight(std::min(body->sizeHint().height(), SCROLL_MAX_HEIGHT));
    column->addWidget(scroll);
    ignore_stray_enter(this);
    // The dialog opens with the focus on its first setting, not on the close button.
    _lock_combo->setFocus();
}

QWidget* SettingsDialog::_build_header() {
    const auto [header, row] = dialog_header(62, HEADER_STYLE, 20, 16, 12);
    QLabel* badge = dialog_label(QStringLiteral("QV"), BADGE_STYLE);
    badge->setFixedSize(36, 36);
    badge->setAlignment(Qt::AlignCenter);
    row->addWidget(badge);
    row->addSpacing(2);
    row->addWidget(dialog_label(QStringLiteral("Settings"), TITLE_STYLE));
    row->addStretch();
    add_dialog_close_button(row, this, QStringLiteral("✕"), CLOSE_STYLE, 32);
    return header;
}

QFrame* SettingsDialog::_build_rule() {
    auto* rule = new QFrame;
    rule->setFixedHeight(1);
    rule->setStyleSheet(QLatin1String(RULE_STYLE));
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

QFrame* SettingsDialog::_build_security_card() {
    // Both settings come from one file: an unreadable one is shown once for the opening.
    UserAction opening(in_box(this));
    QFrame* card = _card_frame();
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(16);

    auto* lock_row = new QHBoxLayout;
    lock_row->setSpacing(0);
    lock_row->addWidget(dialog_label(QStringLiteral("Auto-lock after"), ROW_TITLE_STYLE));
    lock_row->addStretch();
    QStringList texts;
    for (const LockChoice& choice : LOCK_CHOICES)
        texts << QString::fromLatin1(choice.text);
    _lock_combo = _cmb(texts);
    int stored = 0;
    opening.run([&] { stored = core::vault::get_auto_lock_minutes(); });
    for (int i = 0; i < static_cast<int>(LOCK_CHOICES.size()); ++i)
        if (LOCK_CHOICES[i].minutes == stored) {
            _lock_combo->setCurrentIndex(i);
            break;
        }
    // Connected only now, so that opening the dialog writes nothing.
    connect(_lock_combo, &QComboBox::currentIndexChanged, this, &SettingsDialog::_on_lock_choice);
    lock_row->addWidget(_lock_combo);
    column->addLayout(lock_row);

    column->addWidget(separator(QStringLiteral("s1")));
    bool clear_clipboard = true;
    opening.run([&] { clear_clipboard = core::vault::get_auto_clear_clipboard(); });
    _clip_tog = _tog(clear_clipboard);
    connect(_clip_tog, &QPushButton::clicked, this, &SettingsDialog::_do_clip);
    column->addLayout(setting_row(QStringLiteral("Auto-clear clipboard"),
                                  QStringLiteral("Clears copied passwords after 30 seconds"), _clip_tog));

    column->addWidget(separator(QStringLiteral("s2")));
    QPushButton* view_log = dialog_button(QStringLiteral("View"), VIEW_STYLE);
    view_log->setFixedSize(60, 32);
    connect(view_log, &QPushButton::clicked, this, &SettingsDialog::_open_audit_from_settings);
    column->addLayout(setting_row(QStringLiteral("Activity log"),
                                  QStringLiteral("Generated, copied, vault and note actions"), view_log));
    return card;
}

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
    _pmsg->setFixedHeight(15);
    _pmsg->setStyleSheet(
        QStringLiteral("font-size:11px;background:transparent;border:none;padding-left:2px;"));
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
    card->setStyleSheet(QLatin1String(DANGER_CARD_STYLE));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(12);

    auto* warning = new QHBoxLayout;
    warning->setSpacing(12);
    QLabel* mark = dialog_label(QStringLiteral("!"), DANGER_MARK_STYLE);
    mark->setFixedSize(30, 30);
    mark->setAlignment(Qt::AlignCenter);
    warning->addWidget(mark, 0, Qt::AlignTop);
    QLabel* text = dialog_label(
        QStringLiteral("Permanently deletes all passwords and your master password. Cannot be undone."),
        DANGER_TEXT_STYLE);
    text->setWordWrap(true);
    warning->addWidget(text, 1);
    column->addLayout(warning);

    QPushButton* wipe = dialog_button(QStringLiteral("Wipe Vault and Reset Everything"), WIPE_STYLE);
    wipe->setFixedHeight(44);
    connect(wipe, &QPushButton::clicked, this, &SettingsDialog::_wipe);
    column->addWidget(wipe);
    return card;
}

QWidget* SettingsDialog::_slbl(const QString& text, bool danger) {
    const QString tone = QLatin1String(danger ? "#f87171" : "#9b40f0");
    const QString hairline = QLatin1String(danger ? "rgba(220,30,60,0.15)" : "rgba(123,47,255,0.15)");
    auto* label = new QWidget;
    label->setStyleSheet(look::TRANSPARENT);
    auto* row = new QHBoxLayout(label);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* dot = new QLabel;
    dot->setFixedSize(6, 6);
    dot->setStyleSheet(
        QStringLiteral("background:%1;border-radius:3px;border:none;padding:0;margin:0;").arg(tone));
    row->addWidget(dot, 0, Qt::AlignVCenter);
    auto* words = new QLabel(text);
    words->setStyleSheet(QStringLiteral("color:%1;font-size:10px;font-weight:700;letter-spacing:2.5px;"
                                        "background:transparent;border:none;")
                             .arg(tone));
    row->addWidget(words, 0, Qt::AlignVCenter);
    auto* line = new QFrame;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background:%1;border:none;").arg(hairline));
    row->addWidget(line, 1);
    return label;
}

QFrame* SettingsDialog::_card_frame() {
    auto* card = new QFrame;
    const QString name = QStringLiteral("icard_%1").arg(QRandomGenerator::global()->bounded(10000, 100000));
    card->setObjectName(name);
    card->setStyleSheet(
        QStringLiteral("QFrame#%1{background:#0e0b1c;border:1px solid rgba(123,47,255,0.16);"
                       "border-radius:14px;}QFrame#%1 QLabel{background:transparent;border:none;}"
                       "QFrame#%1 QWidget{background:transparent;}")
            .arg(name));
    return card;
}

QLineEdit* SettingsDialog::_fld(const QString& placeholder) {
    auto* field = new QLineEdit;
    field->setPlaceholderText(placeholder);
    field->setEchoMode(QLineEdit::Password);
    field->setFixedHeight(44);
    field->setStyleSheet(QLatin1String(FIELD_STYLE));
    vault_parts::set_placeholder_colour(field, QColor(QStringLiteral("#2a1a40")));
    return field;
}

QComboBox* SettingsDialog::_cmb(const QStringList& items) {
    auto* combo = new QComboBox;
    combo->addItems(items);
    combo->setFixedSize(120, 38);
    combo->setStyleSheet(QLatin1String(COMBO_STYLE));
    return combo;
}

QPushButton* SettingsDialog::_tog(bool state) {
    auto* button = new QPushButton;
    button->setFixedSize(60, 32);
    button->setCursor(Qt::PointingHandCursor);
    _stog(button, state);
    return button;
}

void SettingsDialog::_stog(QPushButton* button, bool state) {
    button->setText(QLatin1String(state ? "ON" : "OFF"));
    button->setStyleSheet(QLatin1String(state ? TOGGLE_ON : TOGGLE_OFF));
}

void SettingsDialog::_on_lock_choice(int index) {
    const int minutes =
        index >= 0 && index < static_cast<int>(LOCK_CHOICES.size()) ? LOCK_CHOICES[index].minutes : 0;
    guarded(in_box(this), [minutes] { core::vault::set_auto_lock_minutes(minutes); });
}

void SettingsDialog::_do_clip() {
    // The stored value decides, not the button's look: another window may have changed it.
    guarded(in_box(this), [this] {
        const bool next = !core::vault::get_auto_clear_clipboard();
        core::Json settings = core::vault::_load_config();
        settings["auto_clear_clipboard"] = next;
        core::vault::_save_config(settings);
        _stog(_clip_tog, next);
    });
}

void SettingsDialog::_chpw() {
    const QString current = _cur->text();
    const QString first = _new1->text();
    const QString second = _new2->text();
    guarded([this](const QString& message) { _show_pmsg(message, false); },
            [&] {
                // A real unlock attempt: a wrong password counts toward the lockout.
                const core::vault::VerifyResult verified = core::vault::verify_master_password(current);
                if (!verified.ok)
                    return _show_pmsg(verified.message, false);
                if (first.isEmpty())
                    return _show_pmsg(QStringLiteral("New password cannot be empty."), false);
                if (first != second)
                    return _show_pmsg(QStringLiteral("Passwords do not match."), false);
                if (code_points(first) < MIN_PASSWORD_LENGTH)
                    return _show_pmsg(QStringLiteral("Minimum 4 characters."), false);
                core::vault::set_master_password(first);
                _forget_passwords();
                _show_pmsg(QStringLiteral("Password updated."), true);
            });
}

void SettingsDialog::_forget_passwords() {
    for (QLineEdit* field : {_cur, _new1, _new2})
        secret_text::wipe_field(field);
}

void SettingsDialog::_show_pmsg(const QString& text, bool success) {
    _pmsg->setText(text);
    _pmsg->setStyleSheet(
        QString::fromLatin1(PMSG_STYLE).arg(QLatin1String(success ? SUCCESS_COLOUR : FAILURE_COLOUR)));
}

void SettingsDialog::_wipe() {
    if (!vault_parts::ask_yes_cancel(
            this, QStringLiteral("Wipe Vault"),
            QStringLiteral("Permanently delete ALL vault entries and master password?\n\n"
                           "This CANNOT be undone.")))
        return;
    if (guarded(in_box(this), [] { core::vault::wipe_all(); }))
        done(WIPED);
}

void SettingsDialog::_open_audit_from_settings() {
    AuditLogDialog log(this);
    log.exec();
}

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
