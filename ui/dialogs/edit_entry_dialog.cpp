#include "ui/dialogs/edit_entry_dialog.h"

#include "ui/dialogs/vault_dialog_parts.h"
#include "ui/secret_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

using namespace vault_parts;
using core::json::text;

namespace {

// The theme style sheet gives these fields their look.
QLineEdit* theme_field(const QString& value, const QString& placeholder) {
    auto* edit = new QLineEdit(value);
    edit->setPlaceholderText(placeholder);
    edit->setFixedHeight(40);
    return edit;
}

} // namespace

EditEntryDialog::EditEntryDialog(const core::Json& entry, QWidget* parent) : QDialog(parent) {
    auto* layout = dialog_layout(this, QStringLiteral("Edit Entry"), 380, 26, 22, 26, 12);
    auto* heading = new QLabel(QStringLiteral("Edit Vault Entry"));
    heading->setStyleSheet(QStringLiteral("color:#a855f7;font-size:14px;font-weight:700;"));
    set_letter_spacing(heading, 2);
    layout->addWidget(heading);

    _site = theme_field(text(entry, "site"), QStringLiteral("Website / App"));
    _user = theme_field(text(entry, "username"), QStringLiteral("Username / Email"));
    _pwd = theme_field(text(entry, "password"), QStringLiteral("Password"));
    _pwd->setEchoMode(QLineEdit::Password);
    layout->addWidget(_site);
    layout->addWidget(_user);
    layout->addWidget(_pwd);
    auto* reveal = reveal_button(QStringLiteral("Show / Hide"));
    connect(reveal, &QPushButton::clicked, this, [this] {
        _pwd->setEchoMode(_pwd->echoMode() == QLineEdit::Password ? QLineEdit::Normal : QLineEdit::Password);
    });
    layout->addWidget(reveal);
    layout->addSpacing(6);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    auto* cancel =
        button(QStringLiteral("Cancel"), 40,
               QStringLiteral("QPushButton{background:#1a1230;color:#5a4070;border:1px solid #2a1a40;"
                              "border-radius:9px;font-weight:600;}"
                              "QPushButton:hover{color:white;border-color:#7c3aed;}"));
    auto* save =
        button(QStringLiteral("Save Changes"), 40,
               QStringLiteral("QPushButton{background:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 #7c3aed,"
                              "stop:1 #a855f7);color:white;border:none;border-radius:9px;font-weight:700;}"
                              "QPushButton:hover{background:#8b5cf6;}"));
    save->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(save, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    layout->addLayout(buttons);
}

EditEntryDialog::~EditEntryDialog() {
    secret_text::wipe_field(_pwd);
}

EditEntryDialog::Values EditEntryDialog::get_values() const {
    return {_site->text(), _user->text(), _pwd->text()};
}

} // namespace ui
