#pragma once

#include "core/json.h"
#include "ui/dialogs/vault_form_dialog.h"

namespace ui {

// Changes the name, description and icon of a vault, or deletes it after a question (its entries
// go to the default vault). Accepted means saved or deleted; rejected means nothing changed.
class EditVaultDialog : public VaultFormDialog {
    Q_OBJECT
public:
    EditVaultDialog(const core::Json& group, QWidget* parent = nullptr);

private:
    friend struct VaultTestAccess;

    void _submit() override { _do_save(); }
    void _do_save();
    void _do_delete();

    core::Json _group;
};

} // namespace ui
