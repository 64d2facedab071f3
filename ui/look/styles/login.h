#pragma once

#include <QString>

// The style texts of the login window.
namespace ui::look::login {

// The card that holds the whole window, on its translucent surround.
inline const QString CARD = QStringLiteral(
    "QWidget#loginCard{background:#060410;border:1px solid rgba(123,47,255,0.6);border-radius:18px;}");
// The violet hairline under the title bar, fading out to the right.
inline const QString RULE = QStringLiteral("background:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 #7c3aed,"
                                           "stop:0.5 rgba(168,85,247,0.4),stop:1 transparent);border:none;");

// Title bar
inline const QString TITLE_BAR =
    QStringLiteral("background:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 #0d0820,stop:1 #060410);"
                   "border-top-left-radius:17px;border-top-right-radius:17px;"
                   "border-bottom:1px solid rgba(123,47,255,0.2);");
// The small "QV" badge at the title bar's left.
inline const QString TITLE_BADGE =
    QStringLiteral("background:qlineargradient(x1:0,y1:0,x2:1,y2:1,stop:0 #7c3aed,stop:1 "
                   "#a855f7);border-radius:7px;color:white;font-size:10px;"
                   "font-weight:800;letter-spacing:0.5px;");
inline const QString TITLE_NAME =
    QStringLiteral("color:white;font-size:13px;font-weight:800;letter-spacing:2px;");
// The "✕" that quits the program.
inline const QString CLOSE_BUTTON = QStringLiteral(
    "QPushButton{background:transparent;color:#3d2a55;border:none;font-size:12px;border-radius:7px;}"
    "QPushButton:hover{background:#ff2d6f;color:white;}");

// Body
// The display face added to the large badge and the title.
inline const QString DISPLAY_FONT = QStringLiteral("font-family:'Outfit','Segoe UI',sans-serif;");
// The large "QV" badge above the title (followed by DISPLAY_FONT).
inline const QString BADGE =
    QStringLiteral("background:qlineargradient(x1:0,y1:0,x2:1,y2:1,stop:0 #5b1fcc,stop:1 "
                   "#9b40f0);border-radius:14px;color:white;font-size:20px;"
                   "font-weight:800;letter-spacing:1px;");
// The large "QuillVane" (followed by DISPLAY_FONT).
inline const QString TITLE = QStringLiteral("color:white;font-size:26px;font-weight:800;letter-spacing:4px;");
// The typed subtitle under the title.
inline const QString SUBTITLE =
    QStringLiteral("color:#3d2a55;font-size:10px;font-weight:600;letter-spacing:3px;");
// The master-password and confirmation fields.
inline const QString PASSWORD_FIELD =
    QStringLiteral("QLineEdit{background:#0e0b1c;border:1px solid "
                   "#221540;border-radius:12px;padding:0 16px;color:#e2d5f8;"
                   "font-size:14px;}"
                   "QLineEdit:focus{border:1.5px solid #7b2fff;background:#120e24;}"
                   "QLineEdit::placeholder{color:#221540;}");
// "Create Vault" / "Unlock Vault".
inline const QString ACTION_BUTTON = QStringLiteral(
    "QPushButton{background:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 #6d28d9,stop:1 "
    "#a855f7);color:white;"
    "border:none;border-radius:12px;font-size:14px;font-weight:700;letter-spacing:1px;}"
    "QPushButton:hover{background:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 #7c3aed,stop:1 #c084fc);}"
    "QPushButton:pressed{background:#5b21b6;}");
// "Wipe vault and start over": a faint text link that turns red under the pointer.
inline const QString WIPE_LINK =
    QStringLiteral("QPushButton{background:transparent;border:none;color:#2a1a40;"
                   "font-size:11px;}QPushButton:hover{color:#f87171;}");

} // namespace ui::look::login
