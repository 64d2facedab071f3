#pragma once

#include <QString>

// Style texts of the vault edit dialog (the rest of its look is the vault form's).
namespace ui::look::edit_vault_dialog {

inline const QString DELETE_BUTTON = QStringLiteral(
    "QPushButton{background:rgba(220,30,60,0.06);color:#f87171;border:1px solid rgba(220,30,60,0.2);"
    "border-radius:9px;font-size:11px;font-weight:600;}"
    "QPushButton:hover{background:#ff2d6f;color:white;border-color:#ff2d6f;}");

} // namespace ui::look::edit_vault_dialog
