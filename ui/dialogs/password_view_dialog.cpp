/*
 * Lays out one entry for reading and copying, and wipes the password it held when it is destroyed.
 * The constructor reads all it needs from the entry and keeps only the password, in `_password`,
 * which fills the masked field and later serves `_copy`. Revealing changes how the field draws its
 * text, not the text itself. `_add_details` puts the optional parts between the password and the
 * buttons, so it has to be called at that point of the layout.
 */
#include "ui/dialogs/password_view_dialog.h"

#include "core/vault_entries.h"
#include "ui/dialogs/message_dialog.h"
#include "ui/dialogs/totp_code_row.h"
#include "ui/dialogs/vault_dialog_parts.h"
#include "ui/kit/clipboard.h"
#include "ui/kit/one_shot.h"
#include "ui/kit/secret_text.h"
#include "ui/look/colour.h"
#include "ui/look/periods.h"
#include "ui/look/styles/dialog_parts.h"
#include "ui/look/styles/password_view_dialog.h"
#include "ui/widgets/elided_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace ui {

using namespace vault_parts;
using core::json::text;
using namespace look::password_view_dialog;

namespace {

QLineEdit* read_only_field(const QString& value, const QString& style) {
    auto* edit = new QLineEdit(value);
    edit->setReadOnly(true);
    edit->setCursorPosition(0); // a long name shows its start
    edit->setFixedHeight(40);
    edit->setStyleSheet(style);
    return edit;
}

// Read-only notes as high as their wrapped text, up to a height past which they scroll.
QTextEdit* notes_view(const QString& notes, int width) {
    constexpr int MAX_HEIGHT = 120;
    auto* view = new QTextEdit;
    view->setReadOnly(true);
    view->setAcceptRichText(false);
    view->setPlainText(notes);
    view->setStyleSheet(NOTES_FIELD);
    // The style sheet's font takes effect on polishing, which would otherwise wait until the
    // widget is shown. It is forced here so that the text is measured in the font it will be drawn
    // in.
    view->ensurePolished();
    view->document()->setDefaultFont(view->font());
    // The document wraps at this width, and its height is right only after that.
    view->document()->setTextWidth(width);
    const int frame = 2 * view->frameWidth() + 8; // the border and the padding of its style
    // The limit applies to the text alone and the frame is added on top. With a frame width of 1
    // the extra is 2 + 8 = 10, so text 70 high gives a view of 80, and text 300 high gives 130 and
    // scrolls.
    view->setFixedHeight(qMin(MAX_HEIGHT, static_cast<int>(view->document()->size().height())) + frame);
    return view;
}

} // namespace

// The field can still be reached here: Qt deletes child widgets in the base class destructor,
// which runs after this body. The caller's entry is const and keeps its own password.
PasswordViewDialog::~PasswordViewDialog() {
    secret_text::wipe(_password);
    secret_text::wipe_field(_pwd_field);
}

PasswordViewDialog::PasswordViewDialog(const core::Json& entry, QWidget* parent)
    : QDialog(parent), _password(text(entry, "password")) {
    auto* layout = dialog_layout(this, QStringLiteral("View Entry"), 400, 26, 22, 26, 12);
    const QString site = site_of(entry);
    const QString user = text(entry, "username");

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    const SiteColours colours = site_colours(site, 40, 0.70, 0.45);
    auto* avatar = new QLabel(avatar_letter(site));
    avatar->setFixedSize(36, 36);
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setStyleSheet(avatar_style(colours.first.name(), colours.second.name(), 9, 800, 14));
    header->addWidget(avatar);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    auto* site_lbl = new ElidedLabel(site);
    site_lbl->setStyleSheet(SITE_NAME);
    set_letter_spacing(site_lbl, 0.3);
    auto* user_lbl = new ElidedLabel(user);
    user_lbl->setStyleSheet(look::dialog_parts::DIM_LINE);
    names->addWidget(site_lbl);
    names->addWidget(user_lbl);
    // The names take the rest of the row; long ones are cut there, never widening the dialog.
    header->addLayout(names, 1);
    layout->addLayout(header);
    layout->addWidget(divider());

    layout->addWidget(section_caption(QStringLiteral("USERNAME")));
    _user_field = read_only_field(user, USER_FIELD);
    layout->addWidget(_user_field);
    layout->addWidget(section_caption(QStringLiteral("PASSWORD")));
    _pwd_field = read_only_field(_password, PASSWORD_FIELD);
    // Set before the dialog can be shown, so the password is not drawn in clear first. A masked
    // line edit also refuses to copy its text, which is why the copy button works from
    // `_password`.
    _pwd_field->setEchoMode(QLineEdit::Password);
    set_letter_spacing(_pwd_field, 2);
    layout->addWidget(_pwd_field);
    _show_btn = reveal_button(QStringLiteral("Show Password"));
    connect(_show_btn, &QPushButton::clicked, this, &PasswordViewDialog::_toggle_show);
    layout->addWidget(_show_btn);
    _add_details(layout, entry);
    layout->addSpacing(4);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    _copy_btn = primary_button(QStringLiteral("Copy Password"), 42);
    auto* close = secondary_button(QStringLiteral("Close"), 42);
    connect(_copy_btn, &QPushButton::clicked, this, &PasswordViewDialog::_copy);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in the dialog closes it; it never reveals the password.
    close->setDefault(true);
    buttons->addWidget(_copy_btn);
    buttons->addWidget(close);
    layout->addLayout(buttons);
}

// An empty detail gets neither caption nor field, so an entry without any adds nothing to the
// layout.
void PasswordViewDialog::_add_details(QVBoxLayout* layout, const core::Json& entry) {
    const core::vault::EntryDetails details = core::vault::details_of(entry);
    if (!details.url.isEmpty()) {
        layout->addWidget(section_caption(QStringLiteral("URL")));
        layout->addWidget(read_only_field(details.url, USER_FIELD));
    }
    if (!details.notes.isEmpty()) {
        layout->addWidget(section_caption(QStringLiteral("NOTES")));
        const QMargins margins = layout->contentsMargins();
        // The width is read while the dialog is still being built, so it must already be the final
        // one. At a width of 400 with side margins of 26, the text wraps at 400 - 26 - 26 - 24 =
        // 324.
        layout->addWidget(notes_view(details.notes, width() - margins.left() - margins.right() - 24));
    }
    if (!details.totp.isEmpty()) {
        layout->addWidget(section_caption(QStringLiteral("ONE-TIME CODE")));
        layout->addWidget(new TotpCodeRow(details.totp));
    }
}

void PasswordViewDialog::_toggle_show() {
    // The flag is flipped first and both the echo mode and the button text are chosen from it, so
    // the two cannot disagree.
    _showing = !_showing;
    _pwd_field->setEchoMode(_showing ? QLineEdit::Normal : QLineEdit::Password);
    _show_btn->setText(_showing ? QStringLiteral("Hide Password") : QStringLiteral("Show Password"));
}

void PasswordViewDialog::_copy() {
    // Copies the same text whether the password is shown or masked.
    clipboard::copy_secret(_password, in_box(this));
    _copy_btn->setText(QStringLiteral("Copied \u2713"));
    _copy_btn->setStyleSheet(COPY_CONFIRMED);
    // The return sets a fixed text and style instead of remembered ones, so a second click while
    // "Copied" is showing cannot make that the state to return to. Both must match what the
    // constructor gave the button.
    one_shot(this, period::COPY_RETURN_MS, QStringLiteral("viewCopyReturn"), [this] {
        _copy_btn->setText(QStringLiteral("Copy Password"));
        _copy_btn->setStyleSheet(look::dialog_parts::PRIMARY_BUTTON);
    });
}

} // namespace ui
