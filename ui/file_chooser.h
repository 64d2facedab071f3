#pragma once

#include <QString>

class QWidget;

// The open and save file dialogs of the vault list. Production asks the user through QFileDialog;
// tests queue the answers the user would give, so import and export run end to end headless.
namespace ui::file_chooser {

// The chosen path, or an empty text when the user cancelled.
QString open_file(QWidget* parent, const QString& title, const QString& folder, const QString& filter);
QString save_file(QWidget* parent, const QString& title, const QString& suggested_name,
                  const QString& filter);

// Queues the next answer of either dialog (an empty text stands for a cancel). Queued answers
// are used first, in order; the real dialog opens only when none is waiting.
void queue_answer(const QString& path);

} // namespace ui::file_chooser
