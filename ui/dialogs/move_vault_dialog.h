#pragma once

#include "core/json.h"
#include "core/vault_entries.h"

#include <QDialog>
#include <QString>
#include <utility>
#include <vector>

class QPushButton;
class QVBoxLayout;

namespace ui {

// Moves one entry to another (or a newly created) vault. Accepted also when the vault was kept,
// and when the entry was found gone or changed (the user is told; the opener reads the list again).
// The construction reads the vault list and throws core::StoreError when it cannot.
class MoveVaultDialog : public QDialog {
    Q_OBJECT
public:
    MoveVaultDialog(const core::Json& entry, const core::vault::Vault& vault, QWidget* parent = nullptr);

private:
    friend struct VaultTestAccess;

    QPushButton* _add_vault_btn(const core::Json& group, bool with_description);
    void _pick(const QString& gid);
    void _create_and_pick();
    void _do_move();

    core::Json _entry; // as shown: the move happens only while the stored entry is still this
    const core::vault::Vault& _vault;
    QString _current_gid;
    core::Json _groups;
    QString _selected_gid;
    std::vector<std::pair<QString, QPushButton*>> _vault_btns;
    QVBoxLayout* _layout = nullptr;
    QPushButton* _create_btn = nullptr;
};

} // namespace ui
