#pragma once

#include "core/json.h"
#include "core/vault_entries.h"
#include "ui/list/entry_ask.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace ui {

class EditVaultDialog;
class MoveVaultDialog;

// What the vault list's rows and headers ask for, done in one place: the dialogs are run over
// `window`, the store calls are made here, and `changed` says (once per action) that the list
// must be read again. Every action names the entry by its id and acts only while the stored entry
// is still as shown; otherwise the user is told and the list is read again.
class VaultActions : public QObject {
    Q_OBJECT
public:
    VaultActions(const core::vault::Vault& vault, QWidget* window);

    void on_entry(list::EntryAsk what, const QString& id, const core::Json& shown);
    void edit_vault(const core::Json& group);

    // Applies what the dialog asks for: a save or a delete of the vault `group_id`.
    void take_vault_edit(EditVaultDialog* dialog, const QString& group_id);
    // Applies the move the dialog asks for, of the entry `id` shown as `shown`.
    void take_move(MoveVaultDialog* dialog, const QString& id, const core::Json& shown);

signals:
    // The store changed (or was found changed): the list is read again.
    void changed();

private:
    // Whether the stored entry is still as shown; if not the user is told and, once the asking
    // row's own handler is done, the list is read again.
    bool _still_as_shown(const QString& id, const core::Json& shown);
    void _edit_entry(const QString& id, const core::Json& shown);
    void _move_entry(const QString& id, const core::Json& shown);
    void _delete_entry(const QString& id, const core::Json& shown);

    const core::vault::Vault& _vault;
    QPointer<QWidget> _window;
};

} // namespace ui
