#pragma once

#include "core/json.h"
#include "ui/dialogs/vault_form_dialog.h"
#include "ui/kit/action_guard.h"

namespace ui {

// Collects a new name, description and icon for a vault, or the wish to delete it (asked once
// more first; its entries go to the default vault). It changes nothing itself: its owner applies
// what it asks for, then accepts it, or shows the store's error in `errors` and leaves it open.
// Accepted means saved or deleted; rejected means nothing changed.
class EditVaultDialog : public VaultFormDialog {
    Q_OBJECT
public:
    struct Values {
        QString name; // trimmed, never empty
        QString description;
        QString avatar;
    };

    EditVaultDialog(const core::Json& group, QWidget* parent = nullptr);

    // The dialog's own error line.
    ErrorDisplay errors();

signals:
    void save_asked(const ui::EditVaultDialog::Values& values);
    void delete_asked();

private:
    friend struct VaultTestAccess;

    void _submit() override { _do_save(); }
    void _do_save();
    void _do_delete();

    core::Json _group;
};

} // namespace ui
