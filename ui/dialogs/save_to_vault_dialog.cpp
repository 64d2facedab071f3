/*
 * Collects a site, a user name and a target vault for a password handed in by the caller, and
 * stores them as one entry. The constructor builds a button for each vault and preselects one;
 * clicks and newly created vaults go through `_select_vault`, which keeps the id in
 * `_selected_gid` for `_do_save`. The scrolling list is measured again by `_fit_vault_list`
 * whenever a button is added after construction. The dialog is accepted only once the entry has
 * been saved.
 */
#include "ui/dialogs/save_to_vault_dialog.h"

#include "core/vault_groups.h"
#include "ui/dialogs/create_vault_dialog.h"
#include "ui/dialogs/vault_dialog_parts.h"
#include "ui/kit/action_guard.h"
#include "ui/look/styles/save_to_vault_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace ui {

using namespace vault_parts;
using core::json::text;
using core::vault::DEFAULT_VAULT_ID;

SaveToVaultDialog::SaveToVaultDialog(const core::vault::Vault& vault, const QString& password,
                                     QWidget* parent)
    : QDialog(parent), _vault(vault), _password(password), _groups(core::vault::get_all_groups()),
      _selected_gid(DEFAULT_VAULT_ID) {
    auto* layout = dialog_layout(this, QStringLiteral("Save to Vault"), 440, 28, 24, 28, 14);
    layout->addWidget(title_caption(QStringLiteral("SAVE TO VAULT")));
    layout->addWidget(divider());

    layout->addWidget(section_caption(QStringLiteral("WEBSITE / APP")));
    _site = field({}, QStringLiteral("e.g. github.com, Netflix"));
    layout->addWidget(_site);
    layout->addWidget(section_caption(QStringLiteral("USERNAME / EMAIL")));
    _user = field({}, QStringLiteral("username or email (optional)"));
    layout->addWidget(_user);

    layout->addWidget(section_caption(QStringLiteral("SAVE INTO VAULT")));
    _scroll = new QScrollArea;
    auto* scroll = _scroll;
    scroll->setWidgetResizable(true);
    scroll->setMaximumHeight(220);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(look::save_to_vault_dialog::VAULT_LIST);
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    _list = new QVBoxLayout(content);
    _list->setContentsMargins(0, 0, 0, 0);
    _list->setSpacing(6);
    // The default vault comes last here, below the vaults the user made.
    const core::Json* default_group = nullptr;
    // The first group other than the default one is preselected. Groups default, A, B give the
    // buttons A, B, default with A selected; with the default group alone, `_selected_gid` keeps
    // its initial value. `default_group` points into `_groups`, which must not change before its
    // button is made.
    for (const core::Json& group : _groups) {
        if (text(group, "id") == DEFAULT_VAULT_ID) {
            if (!default_group)
                default_group = &group;
            continue;
        }
        // Tested before `_make_vault_btn`, which adds to `_vault_btns`: afterwards the list would
        // never be empty here.
        if (_vault_btns.empty())
            _selected_gid = text(group, "id");
        _list->addWidget(_make_vault_btn(group));
    }
    if (default_group)
        _list->addWidget(_make_vault_btn(*default_group));
    _create_btn = create_vault_button(44, true);
    connect(_create_btn, &QPushButton::clicked, this, &SaveToVaultDialog::_create_and_select);
    _list->addWidget(_create_btn);
    scroll->setWidget(content);
    // Measures the list, so all buttons have to be in it by now.
    _fit_vault_list();
    layout->addWidget(scroll);
    // Called even though the id is already set, because it also marks the chosen button.
    _select_vault(_selected_gid);

    _err = error_line();
    layout->addWidget(_err);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    auto* cancel = secondary_button(QStringLiteral("Cancel"), 42);
    auto* save = primary_button(QStringLiteral("Save Password"), 42);
    save->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(save, &QPushButton::clicked, this, &SaveToVaultDialog::_do_save);
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    layout->addLayout(buttons);
}

QPushButton* SaveToVaultDialog::_make_vault_btn(const core::Json& group) {
    const QString gid = text(group, "id");
    auto* btn = vault_button(group, true);
    // The handler holds the id, not the group, so it does not depend on `_groups` staying as it
    // is.
    connect(btn, &QPushButton::clicked, this, [this, gid] { _select_vault(gid); });
    _vault_btns.emplace_back(gid, btn);
    return btn;
}

void SaveToVaultDialog::_select_vault(const QString& gid) {
    _selected_gid = gid;
    restyle_vault_buttons(_vault_btns, gid);
}

void SaveToVaultDialog::_create_and_select() {
    create_vault_and_reread(this, [this](const core::Json& created) {
        QPushButton* button = _make_vault_btn(created);
        // With A, B and default listed, the create button is at index 3; the new vault takes 3 and
        // the create button moves to 4. The new vault thus stands below the default one.
        _list->insertWidget(_list->indexOf(_create_btn), button);
        // Shown now, not when the event loop gets to it, so the list is measured with it.
        button->show();
        _fit_vault_list();
        _select_vault(text(created, "id"));
    });
}

void SaveToVaultDialog::_fit_vault_list() {
    // The list grows with its buttons up to its maximum height and scrolls beyond it.
    _scroll->setMinimumHeight(qMin(_scroll->maximumHeight(), _list->sizeHint().height()));
}

void SaveToVaultDialog::_do_save() {
    // Trimmed before the test, so a name of spaces alone is refused. The user name is trimmed too
    // but may be empty, and the password is stored exactly as it was given.
    const QString site = _site->text().trimmed();
    if (site.isEmpty()) {
        _err->setText(QStringLiteral("Website / App name is required."));
        return;
    }
    // A failed save is reported in the error line and the dialog stays open with its fields
    // filled, so the user can try again.
    if (guarded(in_line(_err),
                [&] { _vault.save_entry(site, _user->text().trimmed(), _password, _selected_gid); }))
        accept();
}

} // namespace ui
