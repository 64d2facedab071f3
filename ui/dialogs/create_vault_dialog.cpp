/*
 * Collects a new vault's details in the shared form, stores it as a group, and can then hand the
 * stored group to a callback by reading the list again.
 */
#include "ui/dialogs/create_vault_dialog.h"

#include "core/vault_groups.h"
#include "ui/dialogs/message_dialog.h"
#include "ui/kit/action_guard.h"
#include "ui/kit/dialog_run.h"

namespace ui {

CreateVaultDialog::CreateVaultDialog(QWidget* parent)
    : VaultFormDialog(
          Form{
              QStringLiteral("Create Vault"),
              QStringLiteral("CREATE NEW VAULT"),
              {},
              {},
              QStringLiteral("e.g. Work, Personal, Gaming\u2026"),
              QStringLiteral("Short description of this vault\u2026"),
              core::vault::DEFAULT_AVATARS().first(),
              QStringLiteral("Create Vault"),
          },
          parent) {}

void CreateVaultDialog::_do_create() {
    const QString name = _required_name();
    if (name.isEmpty())
        return;
    // On a store error the message goes to the form's _err line and the dialog stays open with its
    // input, so the user can try again.
    if (guarded(in_line(_err), [&] { core::vault::create_group(name, _description(), _selected_avatar); }))
        accept();
}

void create_vault_and_reread(QWidget* parent, Created created) {
    run_dialog_if_accepted(new CreateVaultDialog(parent), [parent, created = std::move(created)] {
        core::Json groups;
        if (!guarded(in_box(parent), [&groups] { groups = core::vault::get_all_groups(); }))
            return;
        // Searching from the end finds the newest group: with default, A, B it passes on B. If
        // only the default vault is there, the callback does not run.
        for (auto it = groups.rbegin(); it != groups.rend(); ++it)
            if (core::json::text(*it, "id") != core::vault::DEFAULT_VAULT_ID) {
                created(*it);
                return;
            }
    });
}

} // namespace ui
