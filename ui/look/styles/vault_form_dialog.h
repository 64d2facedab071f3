#pragma once

#include <QString>

// Style texts of the vault form (the create and edit vault dialogs).
namespace ui::look::vault_form_dialog {

// An icon choice, chosen and not.
inline const QString AVATAR_BUTTON_SELECTED =
    QStringLiteral("QPushButton{background:rgba(168,85,247,0.25);border:2px solid #a855f7;"
                   "border-radius:10px;font-size:18px;padding:0;}");
inline const QString AVATAR_BUTTON =
    QStringLiteral("QPushButton{background:rgba(123,47,255,0.08);border:1px solid rgba(123,47,255,0.2);"
                   "border-radius:10px;font-size:18px;padding:0;}"
                   "QPushButton:hover{background:rgba(123,47,255,0.2);border-color:#7b2fff;}");

} // namespace ui::look::vault_form_dialog
