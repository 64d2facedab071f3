#pragma once

#include "core/json.h"

#include <QDialog>
#include <QString>
#include <utility>
#include <vector>

class QPushButton;
class QVBoxLayout;

namespace ui {

// Picks another (or a newly created) vault for one entry. "Move Here" with the entry's own vault
// ends it accepted at once; with another it asks its owner, by `move_asked`, to move the entry,
// and the owner accepts it once that is done (or found gone or changed: the user is told and the
// list read again) and leaves it open when the store fails.
// The construction reads the vault list and throws core::StoreError when it cannot.
class MoveVaultDialog : public QDialog {
    Q_OBJECT
public:
    explicit MoveVaultDialog(const core::Json& entry, QWidget* parent = nullptr);

signals:
    void move_asked(const QString& vault_id);

private:
    friend struct VaultTestAccess;

    QPushButton* _add_vault_btn(const core::Json& group, bool with_description);
    void _pick(const QString& gid);
    void _create_and_pick();
    void _do_move();

    QString _current_gid;
    core::Json _groups;
    QString _selected_gid;
    std::vector<std::pair<QString, QPushButton*>> _vault_btns;
    QVBoxLayout* _layout = nullptr;
    QPushButton* _create_btn = nullptr;
};

} // namespace ui
