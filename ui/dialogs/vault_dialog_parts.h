#pragma once

#include "core/json.h"

#include <QString>
#include <utility>
#include <vector>

class QColor;
class QDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

// Look pieces shared by the entry and vault dialogs and the vault list widgets, so that every
// caption, field and button of one kind has one style text.
namespace ui::vault_parts {

// Letter spacing in pixels; style sheets cannot set it, so it goes on the widget's font.
void set_letter_spacing(QWidget* widget, double pixels);
// Placeholder text colour of a line edit (the style sheets of this Qt cannot set it).
void set_placeholder_colour(QLineEdit* field, const QColor& colour);

// The dialog's frame (frameless, "quillDialog"), fixed width and its vertical layout.
QVBoxLayout* dialog_layout(QDialog* dialog, const QString& title, int width, int side_margin, int top_margin,
                           int bottom_margin, int spacing);

QLabel* title_caption(const QString& text);   // "SAVE TO VAULT", "EDIT VAULT", ...
QLabel* section_caption(const QString& text); // "VAULT NAME", "USERNAME", ...
QFrame* divider();
QLabel* error_line();
// A line edit with the dialogs' own field look, 42 high.
QLineEdit* field(const QString& text, const QString& placeholder);

QPushButton* primary_button(const QString& text, int height);
QPushButton* secondary_button(const QString& text, int height);
// "Show Password" / "Show / Hide", 34 high.
QPushButton* reveal_button(const QString& text);
// Any button of these windows: fixed height and a pointing-hand cursor.
QPushButton* button(const QString& text, int height, const QString& style);

// Vault choice buttons of the save and move dialogs.
QString vault_button_style(bool selected);
// "{avatar}  {name}", and "  —  {description}" when asked for and not empty.
QString vault_button_label(const core::Json& group, bool with_description);
// A vault choice button, 44 high, not selected.
QPushButton* vault_button(const core::Json& group, bool with_description);
// Gives the buttons of `selected_id` the selected look and every other one the plain look.
void restyle_vault_buttons(const std::vector<std::pair<QString, QPushButton*>>& buttons,
                           const QString& selected_id);
// "  + Create New Vault"; the save dialog's has a stronger dashed border that also lights on hover.
QPushButton* create_vault_button(int height, bool hover_border);

// The site text of an entry ("?" when it has none) and the letter its avatar shows.
QString site_of(const core::Json& entry);
QString avatar_letter(const QString& site);
// Style text of a letter avatar: a diagonal gradient between the two site colours.
QString avatar_style(const QString& colour1, const QString& colour2, int radius, int weight, int font_px,
                     const QString& extra = {});

} // namespace ui::vault_parts
