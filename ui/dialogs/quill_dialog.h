#pragma once

#include <functional>

class QDialog;
class QHBoxLayout;
class QMargins;
class QPushButton;
class QScrollArea;
class QString;
class QVBoxLayout;
class QWidget;

namespace ui {

// The frame every dialog of the main window shares: frameless Qt::Dialog, window title, and
// the object name "quillDialog" through which the theme style sheet gives it its window look.
void apply_quill_dialog_frame(QDialog* dialog, const QString& title);

// Runs `action` when Enter or Return is pressed in `field`. The key goes no further, so no
// default button of the dialog runs as well.
void on_enter(QWidget* field, std::function<void()> action);
// Enter or Return that no control of `dialog` takes does nothing: no default button runs. A
// focused button still runs on Enter, as it does on Space.
void ignore_stray_enter(QDialog* dialog);

// A button with its own style text and a pointing-hand cursor.
QPushButton* dialog_button(const QString& text, const QString& style);

// The bar across the top of a dialog: fixed height, its own styled background, and the row its
// pieces go into, with the given side margins (and spacing, when not negative).
struct DialogHeader {
    QWidget* bar;
    QHBoxLayout* row;
};
DialogHeader dialog_header(int height, const QString& style, int left_margin, int right_margin,
                           int spacing = -1);
// Adds the header's square close button to `row`; it rejects `dialog`.
QPushButton* add_dialog_close_button(QHBoxLayout* row, QDialog* dialog, const QString& text,
                                     const QString& style, int size);

// Makes `scroll` a resizable list with the style text `style`, holding a transparent widget whose
// column (returned) stacks the rows from the top.
QVBoxLayout* dialog_list_column(QScrollArea* scroll, const QString& style, const QMargins& margins,
                                int spacing);

} // namespace ui
