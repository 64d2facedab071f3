#pragma once

#include <QString>

// Style texts of the window over a running import.
namespace ui::look::import_progress_dialog {

// A thin dark track with the violet gradient of the main buttons as its fill.
inline const QString BAR =
    QStringLiteral("QProgressBar{background:#0d0a1e;border:1px solid #2a1a40;border-radius:5px;}"
                   "QProgressBar::chunk{border-radius:4px;"
                   "background:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 #5b1fcc,stop:1 #9b40f0);}");

} // namespace ui::look::import_progress_dialog
