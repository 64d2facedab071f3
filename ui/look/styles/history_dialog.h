/*
 * Holds the Qt style sheet texts for a window that shows one stored password at a time, with
 * separate looks for an empty history. Texts that name a widget type, such as QPushButton, style
 * that type and can carry a hover state, while the bare declaration lists also reach the child
 * widgets of the one they are set on. As inline constants they are one object across the program,
 * built during static initialisation, so another static initialiser should not rely on them.
 */
#pragma once

#include <QString>

// Style texts of the password history carousel ("Use This Password" is the shared primary button).
namespace ui::look::history_dialog {

// "Recent Passwords"
inline const QString TITLE_STYLE =
    QStringLiteral("color:#9b40f0;font-size:15px;font-weight:800;letter-spacing:1px;");
// The hover rule leaves the border alone, so the faint red edge stays and the button keeps its
// size.
inline const QString CLEAR_STYLE =
    QStringLiteral("QPushButton{background:rgba(220,30,60,0.08);color:#f87171;"
                   "border:1px solid rgba(220,30,60,0.25);border-radius:8px;font-size:11px;"
                   "padding:0 12px;}QPushButton:hover{background:#ff2d6f;color:white;}");

// With no history: the text and its Close button.
inline const QString EMPTY_TEXT_STYLE = QStringLiteral("color:#2a1a40;font-size:12px;padding:28px;");
inline const QString EMPTY_CLOSE_STYLE =
    QStringLiteral("QPushButton{background:#1a1230;color:#5a4070;border:1px solid #2a1a40;"
                   "border-radius:9px;font-weight:600;}"
                   "QPushButton:hover{color:white;border-color:#7b2fff;}");

// "1 / 10" above the card.
inline const QString COUNTER_STYLE = QStringLiteral("color:#3d2a55;font-size:11px;");
// The widget's object name must be exactly histCard or nothing matches. The name also keeps the
// border off labels inside, since QLabel is itself a QFrame.
inline const QString CARD_STYLE = QStringLiteral(
    "QFrame#histCard{background:#0d0b1a;border:1px solid rgba(123,47,255,0.3);border-radius:16px;}");
// The card's time stamp and password.
inline const QString TIME_STYLE = QStringLiteral("color:#3d2a55;font-size:10px;letter-spacing:0.5px;");
// Font families are tried in order, ending at the generic monospace.
inline const QString PASSWORD_STYLE =
    QStringLiteral("color:#c084fc;font-family:'JetBrains Mono','Consolas',monospace;"
                   "font-size:13px;letter-spacing:1.5px;");
// The dot of the password shown, and the others.
inline const QString DOT_LIT = QStringLiteral("background:#9b40f0;border-radius:4px;");
// Same radius as DOT_LIT, so swapping the two changes the colour alone. A 4px radius makes a full
// circle on an 8px square.
inline const QString DOT_PLAIN = QStringLiteral("background:rgba(123,47,255,0.2);border-radius:4px;");

// "◀" and "▶"
inline const QString ARROW_STYLE =
    QStringLiteral("QPushButton{background:rgba(123,47,255,0.1);color:#9b40f0;"
                   "border:1px solid rgba(123,47,255,0.25);border-radius:10px;font-size:14px;}"
                   "QPushButton:hover{background:rgba(123,47,255,0.25);color:white;}");
inline const QString COPY_STYLE =
    QStringLiteral("QPushButton{background:rgba(123,47,255,0.1);color:#9b40f0;"
                   "border:1px solid rgba(123,47,255,0.25);border-radius:9px;font-size:12px;"
                   "font-weight:600;}QPushButton:hover{background:rgba(123,47,255,0.22);color:white;}");
inline const QString CLOSE_STYLE =
    QStringLiteral("QPushButton{background:#110e20;color:#5a4070;border:1px solid #1c1530;"
                   "border-radius:9px;font-size:12px;font-weight:600;}"
                   "QPushButton:hover{color:white;border-color:#7b2fff;}");

} // namespace ui::look::history_dialog
