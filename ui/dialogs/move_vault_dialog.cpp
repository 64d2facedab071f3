/*
 * Lets the user choose one vault and reports the choice; the entry itself is neither changed nor
 * stored here. The constructor reads the groups and builds a button for each, and a click hands
 * that button's id to `_pick`, which keeps it in `_selected_gid` and restyles the list. A vault
 * created from the dialog joins the same list and is picked at once. `_do_move` then compares the
 * pick with `_current_gid`.
 */
#include "ui/dialogs/move_vault_dialog.h"

#include "core/vault_groups.h"
#include "ui/dialogs/create_vault_dialog.h"
#include "ui/dialogs/message_dialog.h"
#include "ui/dialogs/vault_dialog_parts.h"
#include "ui/kit/action_guard.h"
#include "ui/kit/entry_action.h"
#include "ui/look/styles/move_vault_dialog.h"
#include "ui/widgets/elided_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

using namespace vault_parts;
using core::json::text;

// `_selected_gid` copies `_current_gid`, so `_current_gid` must stay declared before it: members
// are initialised in declaration order, whatever the order written here.
MoveVaultDialog::MoveVaultDialog(const core::Json& entry, QWidget* parent)
    : QDialog(parent), _current_gid(text(entry, "vault_id", core::vault::DEFAULT_VAULT_ID)),
      _groups(core::vault::get_all_groups()), _selected_gid(_current_gid) {
    _layout = dialog_layout(this, QStringLiteral("Move to Vault"), 400, 28, 24, 28, 14);
    _layout->addWidget(title_caption(QStringLiteral("MOVE TO VAULT")));
    auto* moving = new ElidedLabel(QStringLiteral("Moving: ") + site_of(entry));
    moving->setStyleSheet(look::move_vault_dialog::MOVING_LINE);
    _layout->addWidget(moving);
    _layout->addWidget(divider());

    for (const core::Json& group : _groups)
        _layout->addWidget(_add_vault_btn(group, true));
    _create_btn = create_vault_button(40, false);
    connect(_create_btn, &QPushButton::clicked, this, &MoveVaultDialog::_create_and_pick);
    _layout->addWidget(_create_btn);
    // Comes after the loop because restyling reaches only the buttons already in `_vault_btns`.
    _pick(_current_gid);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    auto* cancel = secondary_button(QStringLiteral("Cancel"), 42);
    auto* move = primary_button(QStringLiteral("Move Here"), 42);
    move->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(move, &QPushButton::clicked, this, &MoveVaultDialog::_do_move);
    buttons->addWidget(cancel);
    buttons->addWidget(move);
    _layout->addLayout(buttons);
}

QPushButton* MoveVaultDialog::_add_vault_btn(const core::Json& group, bool with_description) {
    const QString gid = text(group, "id");
    auto* btn = vault_button(group, with_description);
    connect(btn, &QPushButton::clicked, this, [this, gid] { _pick(gid); });
    _vault_btns.emplace_back(gid, btn);
    return btn;
}

void MoveVaultDialog::_pick(const QString& gid) {
    _selected_gid = gid;
    restyle_vault_buttons(_vault_btns, gid);
}

void MoveVaultDialog::_create_and_pick() {
    // The new button takes the index of `_create_btn`, which moves down one, so the create button
    // stays below the vaults.
    create_vault_and_reread(this, [this](const core::Json& created) {
        // Until the dialog opens again the new vault shows its icon and name only.
        _layout->insertWidget(_layout->indexOf(_create_btn), _add_vault_btn(created, false));
        _pick(text(created, "id"));
    });
}

void MoveVaultDialog::_do_move() {
    // Equal when nothing was picked or the entry's own vault was picked again: there is no move to
    // ask for.
    if (_selected_gid == _current_gid)
        accept();
    else
        emit move_asked(_selected_gid);
}

} // namespace ui
