#pragma once

#include "core/json.h"
#include "ui/dialogs/vault_form_dialog.h"

#include <optional>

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

// Runs the create dialog over `parent`. When a vault was made, re-reads the vault list into
// `groups` and returns the new vault (the last one besides the default vault); otherwise absent.
// A store error while re-reading is reported and also gives absent.
std::optional<core::Json> create_vault_and_reread(QWidget* parent, core::Json& groups);

} // namespace ui
