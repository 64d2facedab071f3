/*
 * Lets the user change the fields of one vault entry. The constructor copies the entry's values
 * into the widgets, and get_values reads them back; nothing is stored here, so the caller has to
 * save the values after the dialog is accepted. The optional address and notes widgets exist only
 * when the entry has either, and _details carries the original details through in both cases.
 */
#include "ui/dialogs/edit_entry_dialog.h"

#include "ui/dialogs/vault_dialog_parts.h"
#include "ui/kit/secret_text.h"
#include "ui/look/styles/edit_entry_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

using namespace vault_parts;
using core::json::text;
using namespace look::edit_entry_dialog;

namespace {

// The theme style sheet gives these fields their look.
QLineEdit* theme_field(const QString& value, const QString& placeholder) {
    auto* edit = new QLineEdit(value);
    edit->setPlaceholderText(placeholder);
    edit->setFixedHeight(40);
    return edit;
}

} // namespace

EditEntryDialog::EditEntryDialog(const core::Json& entry, QWidget* parent)
    : QDialog(parent), _details(core::vault::details_of(entry)) {
    auto* layout = dialog_layout(this, QStringLiteral("Edit Entry"), 380, 26, 22, 26, 12);
    auto* heading = new QLabel(QStringLiteral("Edit Vault Entry"));
    heading->setStyleSheet(HEADING);
    set_letter_spacing(heading, 2);
    layout->addWidget(heading);

    _site = theme_field(text(entry, "site"), QStringLiteral("Website / App"));
    _user = theme_field(text(entry, "username"), QStringLiteral("Username / Email"));
    _pwd = theme_field(text(entry, "password"), QStringLiteral("Password"));
    // The password starts masked; the reveal button only switches the echo mode, so the text
    // itself is untouched.
    _pwd->setEchoMode(QLineEdit::Password);
    layout->addWidget(_site);
    layout->addWidget(_user);
    layout->addWidget(_pwd);
    auto* reveal = reveal_button(QStringLiteral("Show / Hide"));
    connect(reveal, &QPushButton::clicked, this, [this] {
        _pwd->setEchoMode(_pwd->echoMode() == QLineEdit::Password ? QLineEdit::Normal : QLineEdit::Password);
    });
    layout->addWidget(reveal);
    // An entry without a web address or notes keeps the dialog it always had.
    if (!_details.url.isEmpty() || !_details.notes.isEmpty()) {
        _url = theme_field(_details.url, QStringLiteral("Web address"));
        _notes = new QPlainTextEdit(_details.notes);
        _notes->setPlaceholderText(QStringLiteral("Notes"));
        _notes->setFixedHeight(80);
        layout->addWidget(_url);
        layout->addWidget(_notes);
    }
    layout->addSpacing(6);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    auto* cancel = button(QStringLiteral("Cancel"), 40, CANCEL_BUTTON);
    auto* save = button(QStringLiteral("Save Changes"), 40, SAVE_BUTTON);
    // Enter in one of the single-line fields therefore saves; in the notes box it starts a new
    // line.
    save->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(save, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    layout->addLayout(buttons);
}

// This body runs before QDialog's base destructor deletes the child widgets, so _pwd still exists
// to be wiped.
EditEntryDialog::~EditEntryDialog() {
    secret_text::wipe_field(_pwd);
}

EditEntryDialog::Values EditEntryDialog::get_values() const {
    // Starting from the original details keeps whatever the dialog does not show. _url and _notes
    // are created together, so testing _url covers both; when they are null, the details go back
    // unchanged.
    core::vault::EntryDetails details = _details;
    if (_url) {
        details.url = _url->text();
        details.notes = _notes->toPlainText();
    }
    return {_site->text(), _user->text(), _pwd->text(), details};
}

} // namespace ui
