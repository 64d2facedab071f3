/*
 * Makes the captions, fields, buttons and layouts that the vault dialogs share, so that they look
 * alike. Most functions create a widget, style it and hand it back without a parent; the caller
 * places it in a layout, which then gives it one. The vault buttons go together: vault_button
 * builds each one unselected, and restyle_vault_buttons later marks the chosen one. The avatar and
 * label helpers return only text and style strings.
 */
#include "ui/dialogs/vault_dialog_parts.h"

#include "core/vault_groups.h"
#include "ui/dialogs/quill_dialog.h"
#include "ui/look/style_texts.h"
#include "ui/look/styles/dialog_parts.h"
#include "ui/widgets/elided_text.h"

#include <QColor>
#include <QDialog>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui::vault_parts {

using core::json::text;
using namespace look::dialog_parts;

// The spacing is an absolute number of pixels added between letters, not a percentage. font()
// gives a copy, so it has to be set back to take effect.
void set_letter_spacing(QWidget* widget, double pixels) {
    QFont font = widget->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, pixels);
    widget->setFont(font);
}

namespace {

// The style sheet rewrites the palette each time it polishes the field (also after a re-parent),
// and this Qt has no style-sheet property for the placeholder; so the colour is put back after it.
class PlaceholderColour : public QObject {
public:
    // The field becomes the filter's parent and deletes it, so nobody has to keep the pointer. The
    // first apply sets the colour without waiting for an event.
    PlaceholderColour(QLineEdit* field, const QColor& colour) : QObject(field), colour_(colour) {
        apply(field);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange ||
            event->type() == QEvent::PaletteChange)
            apply(static_cast<QLineEdit*>(watched));
        // False lets the field go on to handle the event itself; true would swallow its polish and
        // style changes.
        return false;
    }

private:
    void apply(QLineEdit* field) const {
        // setPalette raises a PaletteChange that comes back through this filter. This test ends
        // that round once the colour is in place; without it the two could keep calling each
        // other.
        if (field->palette().color(QPalette::PlaceholderText) == colour_)
            return;
        QPalette palette = field->palette();
        palette.setColor(QPalette::PlaceholderText, colour_);
        field->setPalette(palette);
    }

    QColor colour_;
};

} // namespace

// Meant for one call per field: each call adds another filter, and two with different colours
// would keep overriding each other. Fields made by field() already have theirs.
void set_placeholder_colour(QLineEdit* field, const QColor& colour) {
    field->installEventFilter(new PlaceholderColour(field, colour));
}

// side_margin serves for both left and right. The layout is installed on the dialog, so the caller
// only adds to it and does not delete it.
QVBoxLayout* dialog_layout(QDialog* dialog, const QString& title, int width, int side_margin, int top_margin,
                           int bottom_margin, int spacing) {
    apply_quill_dialog_frame(dialog, title);
    dialog->setFixedWidth(width);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(side_margin, top_margin, side_margin, bottom_margin);
    layout->setSpacing(spacing);
    return layout;
}

QLabel* title_caption(const QString& text) {
    auto* label = new QLabel(text);
    label->setStyleSheet(TITLE_CAPTION);
    set_letter_spacing(label, 3);
    return label;
}

QLabel* section_caption(const QString& text) {
    auto* label = new QLabel(text);
    label->setStyleSheet(SECTION_CAPTION);
    set_letter_spacing(label, 2);
    return label;
}

QFrame* divider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(DIVIDER);
    return line;
}

QLabel* error_line() {
    auto* label = new QLabel;
    label->setStyleSheet(look::ERROR_LINE);
    return label;
}

QLineEdit* field(const QString& text, const QString& placeholder) {
    auto* edit = new QLineEdit(text);
    edit->setPlaceholderText(placeholder);
    edit->setFixedHeight(42);
    edit->setStyleSheet(FIELD);
    set_placeholder_colour(edit, PLACEHOLDER);
    return edit;
}

namespace {

// Takes a finished button so that plain and eliding ones get the same height, cursor and style.
QPushButton* set_up_button(QPushButton* btn, int height, const QString& style) {
    btn->setFixedHeight(height);
    btn->setCursor(Qt::PointingHandCursor);
    btn->setStyleSheet(style);
    return btn;
}

} // namespace

QPushButton* button(const QString& text, int height, const QString& style) {
    return set_up_button(new QPushButton(text), height, style);
}

QPushButton* primary_button(const QString& text, int height) {
    return button(text, height, PRIMARY_BUTTON);
}

QPushButton* secondary_button(const QString& text, int height) {
    return button(text, height, SECONDARY_BUTTON);
}

QPushButton* reveal_button(const QString& text) {
    return button(text, 34, REVEAL_BUTTON);
}

QString vault_button_style(bool selected) {
    return selected ? VAULT_BUTTON_SELECTED : VAULT_BUTTON;
}

// Joins avatar, name and, if wanted and present, the description: "A", "Work" and "Team" give "A
// Work  —  Team". Without a description the dash is left out too.
QString vault_button_label(const core::Json& group, bool with_description) {
    QString label = text(group, "avatar", core::vault::DEFAULT_GROUP_AVATAR) + QStringLiteral("  ") +
                    text(group, "name", QStringLiteral("Vault"));
    const QString description = text(group, "description");
    if (with_description && !description.isEmpty())
        label += QStringLiteral("  \u2014  ") + description;
    return label;
}

QPushButton* vault_button(const core::Json& group, bool with_description) {
    // A long name or description is cut with "…" at the button's edge instead of widening the list.
    return set_up_button(new ElidedButton(vault_button_label(group, with_description)), 44,
                         vault_button_style(false));
}

// Restyles every button, so the one chosen before loses its mark without being remembered. An id
// that matches none leaves all of them unselected.
void restyle_vault_buttons(const std::vector<std::pair<QString, QPushButton*>>& buttons,
                           const QString& selected_id) {
    for (const auto& [id, btn] : buttons)
        btn->setStyleSheet(vault_button_style(id == selected_id));
}

QPushButton* create_vault_button(int height, bool hover_border) {
    const QString style =
        CREATE_VAULT_BUTTON.arg(hover_border ? QStringLiteral("0.35") : QStringLiteral("0.3"),
                                hover_border ? CREATE_VAULT_HOVER_BORDER : QString());
    return button(QStringLiteral("  + Create New Vault"), height, style);
}

QString site_of(const core::Json& entry) {
    return text(entry, "site", QStringLiteral("?"));
}

QString avatar_letter(const QString& site) {
    if (site.isEmpty())
        return {};
    // A site may start with a character outside the basic plane; never split its surrogate pair.
    const int length = site.at(0).isHighSurrogate() && site.size() > 1 ? 2 : 1;
    // "github" gives "G"; a leading emoji is taken as two units. Upper-casing can lengthen the
    // text: "ß" becomes "SS".
    return site.left(length).toUpper();
}

QString avatar_style(const QString& colour1, const QString& colour2, int radius, int weight, int font_px,
                     const QString& extra) {
    // Each single arg() fills the lowest marker still open, so the order of the calls has to
    // follow the numbering in AVATAR. `extra` comes last, so a percent sign in it is not taken for
    // a marker by a later call.
    return AVATAR.arg(colour1, colour2).arg(radius).arg(weight).arg(font_px).arg(extra);
}

} // namespace ui::vault_parts
