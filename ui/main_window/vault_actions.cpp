/*
 * Carries out what is asked of an entry or a vault, with each store call made inside guarded.
 * Viewing and copying compare the stored entry with the shown one first; editing, moving and
 * deleting pass the shown entry to the store call and hand the outcome to entry_action_done. The
 * move and vault dialogs ask by signal while still open, so take_move and take_vault_edit connect
 * to them before they run.
 */
#include "ui/main_window/vault_actions.h"

#include "core/vault_groups.h"
#include "ui/dialogs/edit_entry_dialog.h"
#include "ui/dialogs/edit_vault_dialog.h"
#include "ui/dialogs/message_dialog.h"
#include "ui/dialogs/move_vault_dialog.h"
#include "ui/dialogs/password_view_dialog.h"
#include "ui/kit/action_guard.h"
#include "ui/kit/clipboard.h"
#include "ui/kit/dialog_run.h"
#include "ui/kit/entry_action.h"

#include <QTimer>
#include <QWidget>

namespace ui {

using core::json::text;
using list::EntryAsk;

// The vault is kept by reference and must outlive this object, which the window deletes as its
// QObject parent.
VaultActions::VaultActions(const core::vault::Vault& vault, QWidget* window)
    : QObject(window), _vault(vault), _window(window) {}

void VaultActions::on_entry(EntryAsk what, const QString& id, const core::Json& shown) {
    switch (what) {
    case EntryAsk::view:
        if (_still_as_shown(id, shown))
            run_dialog(new PasswordViewDialog(shown, _window));
        break;
    case EntryAsk::copy_user:
    case EntryAsk::copy_password:
        if (_still_as_shown(id, shown))
            clipboard::copy_secret(text(shown, what == EntryAsk::copy_user ? "username" : "password"),
                                   in_box(_window));
        break;
    case EntryAsk::edit:
        _edit_entry(id, shown);
        break;
    case EntryAsk::move:
        _move_entry(id, shown);
        break;
    case EntryAsk::remove:
        _delete_entry(id, shown);
        break;
    }
}

bool VaultActions::_still_as_shown(const QString& id, const core::Json& shown) {
    const ErrorDisplay report = in_box(_window);
    // Starts as false, so a lookup that fails before the assignment is treated like a changed
    // entry.
    bool same = false;
    guarded(report, [&] { same = entry_action_done(report, _vault.find_entry(id, shown).outcome); });
    // Emitting straight away would run directly connected slots while on_entry is still using id
    // and shown, so the signal waits for the event loop.
    if (!same)
        QTimer::singleShot(0, this, &VaultActions::changed);
    return same;
}

// The handlers below hold what they use by value or through this object, which lives as long as
// the window their dialogs belong to.
void VaultActions::_edit_entry(const QString& id, const core::Json& shown) {
    auto* dialog = new EditEntryDialog(shown, _window);
    run_dialog_if_accepted(dialog, [this, dialog, id, shown] {
        const EditEntryDialog::Values values = dialog->get_values();
        const ErrorDisplay report = in_box(_window);
        // The answer of entry_action_done is not looked at here: an entry found changed also
        // emits, so the list gives up its old state.
        if (guarded(report, [&] {
                entry_action_done(report, _vault.update_entry(id, shown, values.site, values.username,
                                                              values.password, values.details));
            }))
            emit changed();
    });
}

void VaultActions::_move_entry(const QString& id, const core::Json& shown) {
    // guarded runs this lambda before it returns, so references are enough here; take_move copies
    // id and shown for later.
    guarded(in_box(_window), [&] {
        auto* dialog = new MoveVaultDialog(shown, _window);
        take_move(dialog, id, shown);
        run_dialog_if_accepted(dialog, [this] { emit changed(); });
    });
}

void VaultActions::take_move(MoveVaultDialog* dialog, const QString& id, const core::Json& shown) {
    connect(dialog, &MoveVaultDialog::move_asked, this, [this, dialog, id, shown](const QString& vault_id) {
        // While guarded returns false the dialog stays open for another choice. Accepting it runs
        // the handler in _move_entry, which emits changed, so nothing is emitted here.
        if (guarded(in_box(dialog),
                    [&] { entry_action_done(in_box(_window), _vault.move_entry(id, shown, vault_id)); }))
            dialog->accept();
    });
}

void VaultActions::_delete_entry(const QString& id, const core::Json& shown) {
    const QString question = QStringLiteral("Delete '%1' from vault?").arg(text(shown, "site"));
    ask(_window, QStringLiteral("Delete Entry"), question, QStringLiteral("Yes"), [this, id, shown] {
        const ErrorDisplay report = in_box(_window);
        if (guarded(report, [&] { entry_action_done(report, _vault.delete_entry(id, shown)); }))
            emit changed();
    });
}

void VaultActions::edit_vault(const core::Json& group) {
    auto* dialog = new EditVaultDialog(group, _window);
    take_vault_edit(dialog, text(group, "id"));
    run_dialog_if_accepted(dialog, [this] { emit changed(); });
}

// Accepting is the only sign of success given here; edit_vault then emits changed, once for a save
// or a delete alike.
void VaultActions::take_vault_edit(EditVaultDialog* dialog, const QString& group_id) {
    connect(dialog, &EditVaultDialog::save_asked, this,
            [dialog, group_id](const EditVaultDialog::Values& values) {
                if (guarded(dialog->errors(), [&] {
                        core::vault::update_group(group_id, values.name, values.description, values.avatar);
                    }))
                    dialog->accept();
            });
    connect(dialog, &EditVaultDialog::delete_asked, this, [dialog, group_id] {
        if (guarded(dialog->errors(), [&] { core::vault::delete_group(group_id); }))
            dialog->accept();
    });
}

} // namespace ui
