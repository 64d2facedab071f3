#pragma once

#include <QString>

// Style texts of the settings dialog, which draws its own card instead of the dialogs' frame.
namespace ui::look::settings_dialog {

inline const QString CARD_STYLE = QStringLiteral(
    "QWidget#settingsCard{background:#0a0814;border:1px solid rgba(123,47,255,0.4);border-radius:18px;}");
inline const QString HEADER_STYLE =
    QStringLiteral("background:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 #100828,stop:1 #0a0814);"
                   "border-top-left-radius:17px;border-top-right-radius:17px;"
                   "border-bottom:1px solid rgba(123,47,255,0.18);");
// The "QV" badge before the title.
inline const QString BADGE_STYLE =
    QStringLiteral("background:qlineargradient(x1:0,y1:0,x2:1,y2:1,stop:0 #5b1fcc,stop:1 #9b40f0);"
                   "border-radius:10px;color:white;font-size:12px;font-weight:800;"
                   "letter-spacing:0.5px;border:none;");
inline const QString TITLE_STYLE = QStringLiteral(
    "color:white;font-size:16px;font-weight:800;letter-spacing:2px;background:transparent;border:none;");
inline const QString CLOSE_STYLE =
    QStringLiteral("QPushButton{padding:0;background:transparent;color:#4a3366;border:none;font-size:14px;"
                   "font-weight:700;border-radius:9px;}"
                   "QPushButton:hover{background:#ff2d6f;color:white;}");
// The fading line under the header.
inline const QString RULE_STYLE =
    QStringLiteral("background:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 rgba(123,47,255,0.5),"
                   "stop:0.6 rgba(123,47,255,0.15),stop:1 transparent);border:none;");
inline const QString SCROLL_STYLE =
    QStringLiteral("QScrollArea{background:transparent;border:none;}"
                   "QScrollBar:vertical{width:3px;background:transparent;border-radius:2px;}"
                   "QScrollBar::handle:vertical{background:#2d1f45;border-radius:2px;min-height:20px;}"
                   "QScrollBar::handle:vertical:hover{background:#7b2fff;}"
                   "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0;}");

// The settings' two text tones: violet, and red for failures and the danger zone.
inline const QString VIOLET_TONE = QStringLiteral("#9b40f0");
inline const QString RED_TONE = QStringLiteral("#f87171");

// A section's caption: a dot and words in its tone (%1), then a hairline of its colour (%1).
inline const QString SECTION_DOT_STYLE =
    QStringLiteral("background:%1;border-radius:3px;border:none;padding:0;margin:0;");
inline const QString SECTION_WORDS_STYLE =
    QStringLiteral("color:%1;font-size:10px;font-weight:700;letter-spacing:2.5px;"
                   "background:transparent;border:none;");
inline const QString SECTION_LINE_STYLE = QStringLiteral("background:%1;border:none;");
inline const QString VIOLET_HAIRLINE = QStringLiteral("rgba(123,47,255,0.15)");
inline const QString RED_HAIRLINE = QStringLiteral("rgba(220,30,60,0.15)");

// A section's card, %1 its object name, which is its own so that the rule reaches no other card.
inline const QString SECTION_CARD_STYLE =
    QStringLiteral("QFrame#%1{background:#0e0b1c;border:1px solid rgba(123,47,255,0.16);"
                   "border-radius:14px;}QFrame#%1 QLabel{background:transparent;border:none;}"
                   "QFrame#%1 QWidget{background:transparent;}");
// The line between two settings of a card, %1 its object name.
inline const QString SEPARATOR_STYLE =
    QStringLiteral("QFrame#%1{background:rgba(123,47,255,0.1);max-height:1px;border:none;}");
// A setting's title and the hint under it.
inline const QString ROW_TITLE_STYLE =
    QStringLiteral("color:#c4b4d8;font-size:13px;font-weight:600;background:transparent;border:none;");
inline const QString ROW_HINT_STYLE =
    QStringLiteral("color:#3d2a55;font-size:10px;background:transparent;border:none;");

inline const QString COMBO_STYLE =
    QStringLiteral("QComboBox{background:#080614;border:1px solid #1c1530;border-radius:11px;"
                   "padding:0 12px;color:#c4b4d8;font-size:12px;}"
                   "QComboBox::drop-down{width:20px;border:none;}"
                   "QComboBox QAbstractItemView{background:#0e0b1c;border:1px solid #2a1a40;"
                   "color:#c4b4d8;selection-background-color:#7b2fff;outline:none;}");
// The auto-clear switch, on and off.
inline const QString TOGGLE_ON = QStringLiteral(
    "QPushButton{background:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 #5b1fcc,stop:1 #9b40f0);color:white;"
    "border:none;border-radius:10px;font-size:11px;font-weight:700;}QPushButton:hover{background:"
    "qlineargradient("
    "x1:0,y1:0,x2:1,y2:0,stop:0 #7b2fff,stop:1 #b060ff);}");
inline const QString TOGGLE_OFF =
    QStringLiteral("QPushButton{background:#110e20;color:#3d2a55;border:1px solid #1c1530;border-radius:"
                   "10px;font-size:11px;font-weight:600;}QPushButton:hover{border-color:#7b2fff;color:"
                   "#9b40f0;}");
// The activity log's "View".
inline const QString VIEW_STYLE =
    QStringLiteral("QPushButton{padding:0;background:#110e20;color:#9b40f0;border:1px solid #1c1530;"
                   "border-radius:10px;font-size:11px;font-weight:600;}"
                   "QPushButton:hover{border-color:#7b2fff;color:#c4b4d8;}");

// The password fields, the message line under them (%1 its tone; before any message, without
// a colour) and "Update Password".
inline const QString FIELD_STYLE =
    QStringLiteral("QLineEdit{background:#080614;border:1px solid #1c1530;border-radius:12px;"
                   "padding:0 14px;color:#e2d5f8;font-size:13px;}"
                   "QLineEdit:focus{border:1.5px solid #7b2fff;background:#0d0a1e;}");
inline const QString PMSG_STYLE =
    QStringLiteral("color:%1;font-size:11px;background:transparent;border:none;padding-left:2px;");
inline const QString PMSG_EMPTY_STYLE =
    QStringLiteral("font-size:11px;background:transparent;border:none;padding-left:2px;");
inline const QString UPDATE_STYLE = QStringLiteral(
    "QPushButton{background:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 #5b1fcc,stop:1 #9b40f0);color:white;"
    "border:none;border-radius:12px;font-weight:700;font-size:13px;letter-spacing:0.5px;}"
    "QPushButton:hover{background:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 #7b2fff,stop:1 #b060ff);}"
    "QPushButton:pressed{background:#4a1aaa;}");

// The danger zone: its card, the "!" mark, the warning and the wipe button.
inline const QString DANGER_CARD_STYLE =
    QStringLiteral("QFrame#dzCard{background:rgba(220,20,50,0.06);border:1px solid "
                   "rgba(220,30,60,0.2);border-radius:14px;}QFrame#dzCard "
                   "QLabel{background:transparent;border:none;}");
inline const QString DANGER_MARK_STYLE =
    QStringLiteral("background:rgba(220,30,60,0.12);border:1px solid rgba(220,30,60,0.3);"
                   "border-radius:9px;color:#f87171;font-weight:800;font-size:14px;");
inline const QString DANGER_TEXT_STYLE =
    QStringLiteral("color:#4a3040;font-size:11px;line-height:1.5;background:transparent;border:none;");
inline const QString WIPE_STYLE =
    QStringLiteral("QPushButton{background:rgba(220,30,60,0.08);color:#f87171;"
                   "border:1px solid rgba(220,30,60,0.25);border-radius:12px;font-weight:700;"
                   "font-size:12px;}QPushButton:hover{background:#ff2d6f;color:white;"
                   "border-color:#ff2d6f;}QPushButton:pressed{background:#cc1050;}");

} // namespace ui::look::settings_dialog
