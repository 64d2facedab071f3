#pragma once

#include <QColor>
#include <QString>

// Style texts of the pieces several dialogs share: captions, fields, buttons and vault choices.
namespace ui::look::dialog_parts {

// "SAVE TO VAULT", "EDIT VAULT", ...
inline const QString TITLE_CAPTION = QStringLiteral("color:#a855f7;font-size:11px;font-weight:800;");
// "VAULT NAME", "USERNAME", ...
inline const QString SECTION_CAPTION = QStringLiteral("color:#4a3366;font-size:10px;font-weight:700;");
inline const QString DIVIDER = QStringLiteral("background:#1e1438;max-height:1px;border:none;");
// A dim small line under or beside a main text: an audit record's detail, the user name of an entry.
inline const QString DIM_LINE = QStringLiteral("color:#5a4070;font-size:11px;");

// The dialogs' own line edit, and the colour of its placeholder (also the settings' password fields').
inline const QString FIELD =
    QStringLiteral("QLineEdit{background:#0d0a1e;border:1px solid #2a1a40;border-radius:10px;padding:0 14px;"
                   "color:#e2d5f8;font-size:13px;}"
                   "QLineEdit:focus{border-color:#7b2fff;background:#110e24;}");
inline constexpr QColor PLACEHOLDER{0x2a, 0x1a, 0x40};

// The violet gradient button of a dialog's main action.
inline const QString PRIMARY_BUTTON = QStringLiteral(
    "QPushButton{background:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 #5b1fcc,stop:1 #9b40f0);"
    "color:white;border:none;border-radius:10px;font-weight:700;font-size:13px;}"
    "QPushButton:hover{background:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 #7b2fff,stop:1 #b060ff);}");
// The dark button beside it: Cancel, Close.
inline const QString SECONDARY_BUTTON =
    QStringLiteral("QPushButton{background:#1a1230;color:#5a4070;border:1px solid #2a1a40;"
                   "border-radius:10px;font-weight:600;font-size:13px;}"
                   "QPushButton:hover{color:white;border-color:#7c3aed;}");
// "Show Password" / "Show / Hide".
inline const QString REVEAL_BUTTON =
    QStringLiteral("QPushButton{background:#1a1230;color:#5a4070;border:1px solid #2a1a40;"
                   "border-radius:8px;font-size:11px;}"
                   "QPushButton:hover{color:#a855f7;border-color:#7c3aed;}");

// A vault choice of the save and move dialogs, chosen and not.
inline const QString VAULT_BUTTON_SELECTED =
    QStringLiteral("QPushButton{background:rgba(123,47,255,0.22);color:#e2d5f8;border:1.5px solid #7b2fff;"
                   "border-radius:10px;font-size:12px;font-weight:700;text-align:left;padding-left:14px;}");
inline const QString VAULT_BUTTON =
    QStringLiteral("QPushButton{background:rgba(123,47,255,0.06);color:#8870aa;"
                   "border:1px solid rgba(123,47,255,0.18);border-radius:10px;font-size:12px;font-weight:600;"
                   "text-align:left;padding-left:14px;}"
                   "QPushButton:hover{background:rgba(123,47,255,0.14);color:#c084fc;"
                   "border-color:rgba(123,47,255,0.4);}");
// "  + Create New Vault": %1 the dashed border's alpha, %2 what the hover adds.
inline const QString CREATE_VAULT_BUTTON =
    QStringLiteral("QPushButton{background:rgba(168,85,247,0.07);color:#9b40f0;border:1px dashed "
                   "rgba(168,85,247,%1);"
                   "border-radius:10px;font-size:12px;font-weight:700;text-align:left;padding-left:14px;}"
                   "QPushButton:hover{background:rgba(168,85,247,0.15);color:#c084fc;%2}");
// The save dialog's stronger hover lights the dashed border.
inline const QString CREATE_VAULT_HOVER_BORDER = QStringLiteral("border-color:#a855f7;");

// A letter avatar: %1 and %2 the site colours, %3 the radius, %4 the font weight, %5 the font
// size, %6 anything the caller adds.
inline const QString AVATAR =
    QStringLiteral("background:qlineargradient(x1:0,y1:0,x2:1,y2:1,stop:0 %1,stop:1 %2);"
                   "border-radius:%3px;color:white;font-weight:%4;font-size:%5px;border:none;%6");

} // namespace ui::look::dialog_parts
