/*
 * Builds the form that files a password into a vault and carries out the save. open_for() has to
 * come first, since it hands over the store object and the password; _do_save() then adds the
 * typed fields and the chosen vault. The vault buttons are rebuilt from the store at each opening
 * and after a vault is created, and each button carries its vault's id as a property. Store calls
 * go through run_store_action(), so a store error ends up in the error line and the typed fields
 * stay as they are.
 */
#include "phone/save_screen.h"

#include "core/vault_entries.h"
#include "core/vault_groups.h"
#include "phone/elided_button.h"
#include "phone/store_action.h"
#include "phone/touch_style.h"
#include "phone/vault_label.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace phone {

SaveScreen::SaveScreen(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(MARGIN, MARGIN, MARGIN, MARGIN);
    layout->setSpacing(SPACING);

    auto* title = new QLabel(QStringLiteral("Save to Vault"));
    set_role(title, "heading");
    // As tall as the other screens' top bar, so the heading does not sit on the window's edge.
    title->setMinimumHeight(TOUCH_TARGET);
    layout->addWidget(title);
    layout->addWidget(caption(QStringLiteral("WEBSITE / APP")));
    _site = touch_field(QStringLiteral("example.com or Netflix"), QStringLiteral("site"));
    layout->addWidget(_site);
    layout->addWidget(caption(QStringLiteral("USERNAME / EMAIL")));
    _user = touch_field(QStringLiteral("username or email (optional)"), QStringLiteral("user"));
    layout->addWidget(_user);

    layout->addWidget(caption(QStringLiteral("SAVE INTO VAULT")));
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    kinetic_scroll(scroll);
    auto* list = new QWidget;
    _vault_list = new QVBoxLayout(list);
    _vault_list->setContentsMargins(0, 0, 0, 0);
    _vault_list->setSpacing(SPACING / 2);
    // The stretch stays the last item and keeps the buttons packed at the top; _fill_vaults()
    // inserts in front of it.
    _vault_list->addStretch(1);
    scroll->setWidget(list);
    layout->addWidget(scroll, 1);
    _choices = new QButtonGroup(this);
    // Exclusive, so checking one vault unchecks the one before and checkedButton() is the single
    // target of a save.
    _choices->setExclusive(true);

    auto* create_row = new QHBoxLayout;
    _new_vault = touch_field(QStringLiteral("New vault name"), QStringLiteral("new_vault"));
    auto* create = touch_button(QStringLiteral("Create"), QStringLiteral("create_vault"));
    create_row->addWidget(_new_vault, 1);
    create_row->addWidget(create);
    layout->addLayout(create_row);

    _error = message_line("status", QStringLiteral("save_error"));
    layout->addWidget(_error);
    auto* buttons = new QHBoxLayout;
    auto* cancel = touch_button(QStringLiteral("Cancel"), QStringLiteral("cancel_save"));
    auto* save = touch_button(QStringLiteral("Save Password"), QStringLiteral("save_password"), "primary");
    buttons->addWidget(cancel);
    buttons->addWidget(save, 1);
    layout->addLayout(buttons);

    connect(create, &QPushButton::clicked, this, &SaveScreen::_create_vault);
    connect(_new_vault, &QLineEdit::returnPressed, this, &SaveScreen::_create_vault);
    connect(save, &QPushButton::clicked, this, &SaveScreen::_do_save);
    connect(cancel, &QPushButton::clicked, this, [this] {
        clear();
        emit cancelled();
    });
}

// The vault is kept by address, so it must live as long as this form can still save into it.
void SaveScreen::open_for(const core::vault::Vault& vault, const QString& password) {
    clear();
    _vault = &vault;
    _password = password;
    // An empty id states no preference, which checks the first vault listed.
    _fill_vaults({});
}

void SaveScreen::clear() {
    _password.fill(QLatin1Char(' '));
    _password.clear();
    _site->clear();
    _user->clear();
    _new_vault->clear();
    _error->clear();
    _drop_vault_choices();
}

void SaveScreen::_drop_vault_choices() {
    // buttons() returns a list of its own, so deleting while looping over it is fine. A deleted
    // button takes itself out of the group and the layout.
    for (QAbstractButton* button : _choices->buttons())
        delete button;
}

// The user's vaults in their stored order, then "Not Stored Yet"; the first one chosen unless
// `selected_id` names another.
void SaveScreen::_fill_vaults(const QString& selected_id) {
    // The old buttons go before the store is read, so after a failed read none is left and
    // _do_save() falls back to the default vault.
    _drop_vault_choices();
    core::Json groups;
    if (!run_store_action([&] { groups = core::vault::get_all_groups(); }, _error))
        return;
    // Two passes put the default vault last wherever it is stored: default, Work, Home becomes
    // Work, Home, default.
    std::vector<core::Json> ordered;
    for (const core::Json& group : groups) {
        if (core::json::text(group, "id") != core::vault::DEFAULT_VAULT_ID)
            ordered.push_back(group);
    }
    for (const core::Json& group : groups) {
        if (core::json::text(group, "id") == core::vault::DEFAULT_VAULT_ID)
            ordered.push_back(group);
    }
    for (const core::Json& group : ordered) {
        const QString id = core::json::text(group, "id");
        // A long vault name is cut with "…" at the button's edge.
        auto* choice = new ElidedButton(vault_label(group));
        choice->setObjectName(QStringLiteral("vault_") + id);
        choice->setMinimumHeight(TOUCH_TARGET);
        choice->setCheckable(true);
        choice->setProperty("vault_id", id);
        choice->setStyleSheet(QStringLiteral("text-align: left;"));
        _choices->addButton(choice);
        // The last index belongs to the stretch. With two buttons present count() is 3, so the
        // third goes in at index 2.
        _vault_list->insertWidget(_vault_list->count() - 1, choice);
        // Without a wanted id only the first button passes, as nothing is checked until then. An
        // id that matches no vault leaves all of them unchecked.
        if (id == selected_id || (selected_id.isEmpty() && _choices->checkedButton() == nullptr))
            choice->setChecked(true);
    }
}

void SaveScreen::_create_vault() {
    const QString name = _new_vault->text().trimmed();
    if (name.isEmpty()) {
        _error->setText(QStringLiteral("Vault name is required."));
        return;
    }
    // The id comes back through the capture, because run_store_action() itself only tells whether
    // the call ran through.
    QString id;
    if (!run_store_action([&] { id = core::json::text(core::vault::create_group(name), "id"); }, _error))
        return;
    _new_vault->clear();
    _error->clear();
    // Selects the vault just made and leaves the site and user name alone. The error line is
    // cleared before this call, so that a failure to read the vaults stays visible.
    _fill_vaults(id);
}

void SaveScreen::_do_save() {
    const QString site = _site->text().trimmed();
    if (site.isEmpty()) {
        _error->setText(QStringLiteral("Website / App name is required."));
        return;
    }
    QAbstractButton* chosen = _choices->checkedButton();
    const QString vault_id =
        chosen != nullptr ? chosen->property("vault_id").toString() : core::vault::DEFAULT_VAULT_ID;
    // Without an earlier open_for() there is nothing to save into, and the tap ends here without a
    // message.
    if (_vault == nullptr ||
        !run_store_action([&] { _vault->save_entry(site, _user->text().trimmed(), _password, vault_id); },
                          _error))
        return;
    // The form is wiped before the signal, so whoever receives it finds no password left here.
    clear();
    emit saved();
}

} // namespace phone
