/*
 * Gives the notes window its style texts: header, sidebar with a list of notes, and editor. They
 * are fixed strings except for the list button's template, which has to be filled with a
 * background and a text colour before use. The four colour constants after it come in two pairs,
 * and choosing a pair is what marks a note as open or not.
 */
#pragma once

#include <QColor>
#include <QString>

// Style texts of the secure notes dialog, in its amber tones.
namespace ui::look::note_dialog {

// Only the top corners are rounded, so the bottom line runs the full width.
inline const QString HEADER_STYLE =
    QStringLiteral("background:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 #1c1400,stop:1 #0e0a00);"
                   "border-top-left-radius:15px;border-top-right-radius:15px;"
                   "border-bottom:1px solid rgba(251,191,36,0.22);");
// "✎" before the title.
inline const QString ICON_STYLE =
    QStringLiteral("color:#fbbf24;font-size:20px;background:transparent;border:none;");
// The transparent background and missing border cancel what a label placed inside the header would
// otherwise take from HEADER_STYLE, whose declarations have no selector.
inline const QString TITLE_STYLE = QStringLiteral(
    "color:#fde68a;font-size:15px;font-weight:800;letter-spacing:1px;background:transparent;border:none;");
inline const QString CLOSE_STYLE =
    QStringLiteral("QPushButton{padding:0;background:transparent;color:#5a4020;border:none;font-size:13px;"
                   "border-radius:7px;}QPushButton:hover{background:#ff2d6f;color:white;}");

// The sidebar, its "+ New Note" button and its list of notes.
inline const QString SIDEBAR_STYLE = QStringLiteral(
    "QFrame#noteSidebar{background:#0b0800;border:none;border-right:1px solid rgba(251,191,36,0.12);}");
inline const QString NEW_STYLE =
    QStringLiteral("QPushButton{background:rgba(251,191,36,0.15);color:#fbbf24;"
                   "border:1px solid rgba(251,191,36,0.3);border-radius:8px;font-size:12px;"
                   "font-weight:700;}QPushButton:hover{background:rgba(251,191,36,0.28);color:#fde68a;}");
// Zero height for add-line and sub-line removes the arrow buttons, leaving the 3px track to the
// handle.
inline const QString LIST_STYLE =
    QStringLiteral("QScrollArea{background:transparent;border:none;}"
                   "QScrollBar:vertical{width:3px;background:transparent;}"
                   "QScrollBar::handle:vertical{background:rgba(251,191,36,0.25);border-radius:2px;}"
                   "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0;}");
// A note's button in the list: %1 its background, %2 its text colour, the open note's or another's.
inline const QString NOTE_BUTTON_STYLE =
    QStringLiteral("QPushButton{background:%1;color:%2;border:none;border-radius:8px;"
                   "text-align:left;padding-left:12px;font-size:12px;font-weight:600;}"
                   "QPushButton:hover{background:rgba(255,215,64,0.10);color:#ffeea0;}");
// Goes in as %1, with the text colour as %2: the open note's button then starts
// "background:rgba(255,215,64,0.15);color:#ffd740;". Swapping the arguments would still give valid
// style text, with the colours reversed.
inline const QString OPEN_NOTE_BACKGROUND = QStringLiteral("rgba(255,215,64,0.15)");
inline const QString OPEN_NOTE_TEXT = QStringLiteral("#ffd740");
// White at 4% only slightly lightens the sidebar behind it.
inline const QString OTHER_NOTE_BACKGROUND = QStringLiteral("rgba(255,255,255,0.04)");
inline const QString OTHER_NOTE_TEXT = QStringLiteral("#9080b0");

// The editor: its frame, the title field (and its placeholder's colour), the body, the status line.
inline const QString EDITOR_STYLE = QStringLiteral("QFrame#noteEditor{background:#08060e;}");
// Focus changes just the border's colour, not its width, so the text does not shift.
inline const QString TITLE_FIELD_STYLE =
    QStringLiteral("QLineEdit{background:#130f00;border:1px solid rgba(251,191,36,0.2);"
                   "border-radius:9px;padding:0 12px;color:#fde68a;font-size:14px;"
                   "font-weight:700;}QLineEdit:focus{border-color:rgba(251,191,36,0.5);}");
// A QColor and not style text, as a palette needs; with no alpha given it is opaque, equal to
// #3a2500.
inline constexpr QColor TITLE_PLACEHOLDER{0x3a, 0x25, 0x00};
// The QTextEdit selector keeps this border and padding off the editor's own scroll bars.
inline const QString BODY_STYLE =
    QStringLiteral("QTextEdit{background:#0a0800;border:1px solid rgba(251,191,36,0.14);"
                   "border-radius:9px;padding:10px 12px;color:#e5dcc0;font-size:12px;}"
                   "QTextEdit:focus{border-color:rgba(251,191,36,0.38);}");
inline const QString STATUS_STYLE =
    QStringLiteral("color:#3a2a55;font-size:10px;background:transparent;border:none;");
inline const QString DELETE_STYLE =
    QStringLiteral("QPushButton{background:rgba(220,30,60,0.07);color:#f87171;"
                   "border:1px solid rgba(220,30,60,0.2);border-radius:9px;font-size:12px;padding:0 16px;}"
                   "QPushButton:hover{background:rgba(220,30,60,0.2);color:white;}");
// Uses the open note's yellow, #ffd740 being 255,215,64, and not the 251,191,36 amber of the
// borders above. Hover raises the fill from 15% to 28%.
inline const QString SAVE_STYLE =
    QStringLiteral("QPushButton{background:rgba(255,215,64,0.15);color:#ffd740;"
                   "border:1px solid rgba(255,215,64,0.35);border-radius:9px;font-weight:700;"
                   "font-size:12px;padding:0 16px;}QPushButton:hover{background:rgba(255,215,64,0.28);}");

} // namespace ui::look::note_dialog
