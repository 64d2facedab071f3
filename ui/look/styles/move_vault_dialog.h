#pragma once

#include <QString>

// Style texts of the move-to-vault dialog.
namespace ui::look::move_vault_dialog {

// "Moving: {site}"
inline const QString MOVING_LINE = QStringLiteral("color:#5a4070;font-size:12px;");

} // namespace ui::look::move_vault_dialog
