/*
 * Lays out the form top to bottom in the constructor and keeps the entered state until the dialog
 * ends. A subclass supplies _submit(), which the primary button calls, and reads the result
 * through _required_name(), _description() and _selected_avatar. The chosen icon is held twice, as
 * _selected_avatar and as the look of the buttons in _av_btns, so a change has to go through
 * _pick_avatar() to keep the two in step.
 */
#include "ui/dialogs/vault_form_dialog.h"

#include "core/vault_groups.h"
#include "ui/dialogs/vault_dialog_parts.h"
#include "ui/look/styles/vault_form_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

using namespace vault_parts;

VaultFormDialog::VaultFormDialog(const Form& form, QWidget* parent)
    : QDialog(parent), _selected_avatar(form.avatar) {
    _layout = dialog_layout(this, form.window_title, 420, 28, 24, 28, 14);
    _layout->addWidget(title_caption(form.caption));
    _layout->addWidget(divider());

    _layout->addWidget(section_caption(QStringLiteral("ICON")));
    auto* grid = new QGridLayout;
    grid->setSpacing(6);
    const QStringList& glyphs = core::vault::DEFAULT_AVATARS();
    // An avatar that is not among the default glyphs lights no button, yet _selected_avatar keeps
    // it until an icon is clicked.
    for (int i = 0; i < glyphs.size(); ++i) {
        const QString glyph = glyphs.at(i);
        auto* btn = button(glyph, 38, _av_style(glyph == _selected_avatar));
        btn->setFixedWidth(38);
        // The glyph and button are captured by copy because both loop variables are gone by the
        // time of a click.
        connect(btn, &QPushButton::clicked, this, [this, glyph, btn] { _pick_avatar(glyph, btn); });
        // Six icons to a row: index 7 lands in row 1, column 1.
        grid->addWidget(btn, i / 6, i % 6);
        _av_btns.emplace_back(glyph, btn);
    }
    _layout->addLayout(grid);

    _layout->addWidget(section_caption(QStringLiteral("VAULT NAME")));
    _name = field(form.name, form.name_placeholder);
    _layout->addWidget(_name);
    _name->setFocus(); // typing starts with the name, not on the twelve icons above it
    _layout->addWidget(section_caption(QStringLiteral("DESCRIPTION  (optional)")));
    _desc = field(form.description, form.description_placeholder);
    _layout->addWidget(_desc);

    _err = error_line();
    _layout->addWidget(_err);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    auto* cancel = secondary_button(QStringLiteral("Cancel"), 42);
    auto* primary = primary_button(form.primary_text, 42);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in a field submits the form rather than pressing the first icon button.
    primary->setDefault(true);
    // The lambda defers the virtual call to the click, when the subclass is fully built; _submit()
    // has no body in this class to run during construction.
    connect(primary, &QPushButton::clicked, this, [this] { _submit(); });
    buttons->addWidget(cancel);
    buttons->addWidget(primary);
    _layout->addLayout(buttons);
}

QString VaultFormDialog::_required_name() {
    const QString name = _name->text().trimmed();
    // A name of spaces only trims to nothing, so it counts as missing too.
    if (name.isEmpty())
        _err->setText(QStringLiteral("Vault name is required."));
    return name;
}

QString VaultFormDialog::_description() const {
    return _desc->text().trimmed();
}

QString VaultFormDialog::_av_style(bool selected) {
    return selected ? look::vault_form_dialog::AVATAR_BUTTON_SELECTED
                    : look::vault_form_dialog::AVATAR_BUTTON;
}

// Compares buttons rather than glyphs, so a glyph listed twice would still light only the button
// that was clicked.
void VaultFormDialog::_pick_avatar(const QString& glyph, QPushButton* button) {
    _selected_avatar = glyph;
    for (const auto& [other_glyph, other] : _av_btns)
        other->setStyleSheet(_av_style(other == button));
}

} // namespace ui
