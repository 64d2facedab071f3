/*
 * Holds the dialog's looks as shared style sheet constants. Some are bare declarations, which
 * apply to the widget that gets them and also reach its children; others carry selectors, which
 * hover states, scroll bar parts and a named frame need. A child's own style text takes precedence
 * over its parent's.
 */
#pragma once

#include <QString>

// Style texts of the activity log dialog (a record's detail is the shared dim line).
namespace ui::look::audit_log_dialog {

// With no selector, child widgets pick up the gradient and the bottom line too unless their own
// text overrides them.
inline const QString HEADER_STYLE =
    QStringLiteral("background:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 #0a0518,stop:1 #06030f);"
                   "border-top-left-radius:15px;border-top-right-radius:15px;"
                   "border-bottom:1px solid rgba(168,85,247,0.2);");
// The transparent background and absent border keep a header's gradient and line off a label that
// sits inside it.
inline const QString TITLE_STYLE = QStringLiteral(
    "color:#e2d5f8;font-size:14px;font-weight:800;letter-spacing:1px;background:transparent;border:none;");
inline const QString CLEAR_STYLE =
    QStringLiteral("QPushButton{background:rgba(220,30,60,0.08);color:#f87171;"
                   "border:1px solid rgba(220,30,60,0.22);border-radius:7px;font-size:11px;"
                   "padding:0 10px;}QPushButton:hover{background:#ff2d6f;color:white;}");
inline const QString CLOSE_STYLE =
    QStringLiteral("QPushButton{padding:0;background:transparent;color:#4a3366;border:none;font-size:13px;"
                   "border-radius:7px;}QPushButton:hover{background:#ff2d6f;color:white;}");
// Zero height for the add and sub lines removes the arrow buttons at the bar's ends.
inline const QString SCROLL_STYLE =
    QStringLiteral("QScrollArea{background:#07050f;border:none;}"
                   "QScrollBar:vertical{width:3px;background:transparent;}"
                   "QScrollBar::handle:vertical{background:rgba(123,47,255,0.3);border-radius:2px;}"
                   "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0;}");
// "No activity recorded yet."
inline const QString EMPTY_STYLE =
    QStringLiteral("color:#2a1a40;font-size:12px;padding:30px;background:transparent;");

// One record's row: its frame, glyph, action words and time.
inline const QString ROW_STYLE =
    QStringLiteral("QFrame#auditRow{background:rgba(123,47,255,0.05);border:1px solid "
                   "rgba(123,47,255,0.12);border-radius:9px;}QFrame#auditRow "
                   "QLabel{background:transparent;border:none;}");
inline const QString GLYPH_STYLE = QStringLiteral("font-size:14px;background:transparent;");
// Sets no background or border: inside an auditRow frame, the row's QLabel rule supplies both.
inline const QString ACTION_STYLE = QStringLiteral("color:#c4b4d8;font-size:12px;font-weight:600;");
inline const QString TIME_STYLE = QStringLiteral("color:#3a2a55;font-size:10px;");

} // namespace ui::look::audit_log_dialog
