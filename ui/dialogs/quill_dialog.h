#pragma once

class QDialog;
class QString;

namespace ui {

// The frame every dialog of the main window shares: frameless Qt::Dialog, window title, and
// the object name "quillDialog" through which the theme style sheet gives it its window look.
void apply_quill_dialog_frame(QDialog* dialog, const QString& title);

} // namespace ui
