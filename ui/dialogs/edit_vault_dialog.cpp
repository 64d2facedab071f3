/*
 * Fills the shared vault form with a stored group's name, description and avatar, and puts a
 * delete button below it. Save and delete both end in a signal and leave the dialog open, so
 * closing it is up to whoever receives the signal.
 */
#include "ui/dialogs/edit_vault_dialog.h"

#include "core/vault_entries.h"
#include "ui/dialogs/message_dialog.h"
#include "ui/dialogs/vault_dialog_parts.h"
#include "ui/look/styles/edit_vault_dialog.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

using core::json::text;

EditVaultDialog::EditVaultDialog(const core::Json& group, QWidget* parent)
    : VaultFormDialog(
          Form{
              QStringLiteral("Edit Vault"),
              QStringLiteral("EDIT VAULT"),
              text(group, "name"),
              text(group, "description"),
              {},
              {},
              text(group, "avatar", core::vault::DEFAULT_AVATARS().first()),
              QStringLiteral("Save Changes"),
          },
          parent),
      _group(group) {
    auto* del =
        vault_parts::button(QStringLiteral("Delete This Vault"), 36, look::edit_vault_dialog::DELETE_BUTTON);
    connect(del, &QPushButton::clicked, this, &EditVaultDialog::_do_delete);
    _layout->addWidget(del);
}

ErrorDisplay EditVaultDialog::errors() {
    return in_line(_err);
}

void EditVaultDialog::_do_save() {
    // An empty name ends the save here without a signal, so receivers of save_asked can rely on a
    // non-empty name.
    const QString name = _required_name();
    if (!name.isEmpty())
        emit save_asked({name, _description(), _selected_avatar});
}

void EditVaultDialog::_do_delete() {
    const QString question =
        QStringLiteral("Delete vault '%1' ?\n\nAll entries will be moved to  'Not Stored Yet'.")
            .arg(text(_group, "name"));
    // The signal is emitted from the callback, after the user says yes; ask() itself returns at
    // once.
    ask(this, QStringLiteral("Delete Vault"), question, QStringLiteral("Yes"),
        [this] { emit delete_asked(); });
}

} // namespace ui
