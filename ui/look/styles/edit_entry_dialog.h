#pragma once

#include <QString>

// Style texts of the entry edit dialog; its fields take their look from the theme style sheet.
namespace ui::look::edit_entry_dialog {

// "Edit Vault Entry"
inline const QString HEADING = QStringLiteral("color:#a855f7;font-size:14px;font-weight:700;");
inline const QString CANCEL_BUTTON =
    QStringLiteral("QPushButton{background:#1a1230;color:#5a4070;border:1px solid #2a1a40;"
                   "border-radius:9px;font-weight:600;}"
                   "QPushButton:hover{color:white;border-color:#7c3aed;}");
inline const QString SAVE_BUTTON =
    QStringLiteral("QPushButton{background:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 #7c3aed,"
                   "stop:1 #a855f7);color:white;border:none;border-radius:9px;font-weight:700;}"
                   "QPushButton:hover{background:#8b5cf6;}");

} // namespace ui::look::edit_entry_dialog
