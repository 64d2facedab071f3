#pragma once

#include "core/json.h"
#include "ui/dialogs/vault_form_dialog.h"

#include <functional>

namespace ui {

// Makes a new vault from a name, an optional description and an icon. Accepted means the vault
// has been stored; rejected means nothing changed.
class CreateVaultDialog : public VaultFormDialog {
    Q_OBJECT
public:
    explicit CreateVaultDialog(QWidget* parent = nullptr);

private:
    void _submit() override { _do_create(); }
    void _do_create();
};

// Gets the vault just made.
using Created = std::function<void(const core::Json& created)>;

// Runs the create dialog over `parent` and returns at once. When a vault was made, re-reads the
// vault list and hands the new vault (the last one besides the default vault) to `created`. A
// store error while re-reading is reported, and `created` does not run.
void create_vault_and_reread(QWidget* parent, Created created);

} // namespace ui
