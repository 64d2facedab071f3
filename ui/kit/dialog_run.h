#pragma once

#include <functional>

class QDialog;
class QWidget;

namespace ui {

// Runs a dialog made for this one use without an event loop of its own: it is shown modally (no
// other window of the program takes input while it is up) and the call returns at once. When the
// user ends the dialog, `finished` runs with its result code, and the dialog deletes itself
// afterwards. A handler runs only while its dialog lives, and a dialog lives no longer than its
// parent; whatever else it uses it holds by value or by QPointer.
void run_dialog(QDialog* dialog, std::function<void(int result)> finished = {});

// The same; `accepted` runs only when the dialog ends accepted (a question: when the user
// answered Yes).
void run_dialog_if_accepted(QDialog* dialog, std::function<void()> accepted);

// Ends every dialog still open over `window`, questions and messages included, as if cancelled,
// innermost first, and runs none of their handlers: what the user had not answered when the
// window locked is dropped. Nothing is left running that could still use the window.
void end_open_dialogs(QWidget* window);

} // namespace ui
