/*
 * Collects the style texts of a window that sets an installed version beside the latest one,
 * violet for the first and green for the second. The same green marks the download button, while
 * the skip button stays a plain text link. None of the texts has a placeholder, so each can be set
 * as it stands.
 */
#pragma once

#include <QString>

// Style texts of the update notice.
namespace ui::look::update_dialog {

inline const QString HEADER_STYLE =
    QStringLiteral("background:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 #0d3320,stop:1 #1e1438);"
                   "border-top-left-radius:14px;border-top-right-radius:14px;");
// The green "NEW" before the title.
inline const QString MARK_STYLE = QStringLiteral("color:#22c55e;font-size:12px;font-weight:800;");
// Transparent so that the header's gradient shows through behind the words.
inline const QString TITLE_STYLE =
    QStringLiteral("color:white;font-size:14px;font-weight:700;letter-spacing:2px;background:transparent;");
inline const QString CLOSE_STYLE =
    QStringLiteral("QPushButton{padding:0;background:transparent;color:#5a4070;border:none;font-size:12px;"
                   "border-radius:5px;}QPushButton:hover{background:#ff2d6f;color:white;}");

// "Installed  v…"  ->  "Latest  v…"
inline const QString INSTALLED_BADGE =
    QStringLiteral("color:#a855f7;font-size:11px;font-weight:700;background:#1e1438;"
                   "border:1px solid #3d2a55;border-radius:6px;padding:5px 12px;"
                   "font-family:'Consolas',monospace;");
inline const QString ARROW_STYLE = QStringLiteral("color:#3d2a55;font-size:13px;background:transparent;");
// Border width, padding and font match INSTALLED_BADGE, so the two badges get the same height and
// differ only in colour.
inline const QString LATEST_BADGE =
    QStringLiteral("color:#22c55e;font-size:11px;font-weight:700;background:#0d1f14;"
                   "border:1px solid #166534;border-radius:6px;padding:5px 12px;"
                   "font-family:'Consolas',monospace;");

inline const QString MESSAGE_STYLE =
    QStringLiteral("color:#9988bb;font-size:12px;line-height:1.6;background:transparent;");
// On hover the gradient gives way to flat #22c55e, the border's own colour, so the edge merges
// into the fill.
inline const QString DOWNLOAD_STYLE = QStringLiteral(
    "QPushButton{background:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 #14532d,stop:1 #166534);"
    "color:#4ade80;border:1px solid #22c55e;border-radius:10px;font-size:13px;font-weight:700;}"
    "QPushButton:hover{background:#22c55e;color:white;border-color:#22c55e;}");
// With no border or fill in either state, only the text colour answers the pointer.
inline const QString SKIP_STYLE =
    QStringLiteral("QPushButton{background:transparent;color:#3d2a55;border:none;font-size:11px;}"
                   "QPushButton:hover{color:#a855f7;}");

} // namespace ui::look::update_dialog
