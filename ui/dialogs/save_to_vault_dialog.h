#pragma once

#include "core/json.h"
#include "core/vault_entries.h"

#include <QDialog>
#include <QString>
#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace ui {

// Files a generated password under a site and user name into a chosen (or newly created) vault.
// The construction reads the vault list and throws core::StoreError when it cannot.
class SaveToVaultDialog : public QDialog {
    Q_OBJECT
public:
    SaveToVaultDialog(const core::vault::Vault& vault, const QString& password, QWidget* parent = nullptr);

private:
    friend struct VaultTestAccess;

    QPushButton* _make_vault_btn(const core::Json& group);
    void _select_vault(const QString& gid);
    void _create_and_select();
    void _do_save();
    void _fit_vault_list();

    const core::vault::Vault& _vault;
    QString _password;
    QLineEdit* _site = nullptr;
    QLineEdit* _user = nullptr;
    core::Json _groups;
    QString _selected_gid;
    std::vector<std::pair<QString, QPushButton*>> _vault_btns;
    QLabel* _err = nullptr;
    QVBoxLayout* _list = nullptr;
    QPushButton* _create_btn = nullptr;
    QScrollArea* _scroll = nullptr;
};

} // namespace ui
