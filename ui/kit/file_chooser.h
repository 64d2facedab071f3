#pragma once

#include <QString>
#include <functional>

class QFileDialog;
class QWidget;

// The open and save file dialogs of the vault list. Production asks the user through QFileDialog;
// tests queue the answers the user would give, so import and export run end to end headless.
namespace ui::file_chooser {

// Gets the path the user chose.
using Chosen = std::function<void(const QString& path)>;

// Ask for a file over `parent` and return at once; `chosen` runs once the user has chosen one,
// and not at all when the user cancels (or a lock closes the dialog).
void open_file(QWidget* parent, const QString& title, const QString& folder, const QString& filter,
               Chosen chosen);
// Saving offers a choice of file types (`filters` joined by ";;"): `chosen` also gets the one
// picked, which for a queued answer is the first whose patterns match the path.
using ChosenAs = std::function<void(const QString& path, const QString& filter)>;
void save_file(QWidget* parent, const QString& title, const QString& suggested_name, const QString& filters,
               ChosenAs chosen);

// Queues the next answer of either dialog (an empty text stands for a cancel). Queued answers
// are used first, in order, and arrive from the event loop as the user's would; the real dialog
// opens only when none is waiting.
void queue_answer(const QString& path);

// The dialog open_file and save_file run: the platform's own where its theme offers one, else
// Qt's, given a complete dark look of its own so that no part of it falls back to light colours
// or takes the application's narrow button padding. `start` is a folder, or a file name to suggest.
QFileDialog* make_dialog(QWidget* parent, const QString& title, const QString& start, const QString& filter,
                         bool saving);

} // namespace ui::file_chooser
