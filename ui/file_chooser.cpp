/*
 * Answers a request for a path from the queue if an answer is waiting there, and otherwise from a
 * file dialog that blocks until the user is done. open_file() and save_file() both go through
 * run() and differ in the saving flag, which make_dialog() turns into the dialog's modes.
 */
#include "ui/file_chooser.h"

#include "ui/look/styles/file_chooser.h"

#include <QFileDialog>
#include <QQueue>
#include <memory>

namespace ui::file_chooser {
namespace {

QQueue<QString>& queued_answers() {
    static QQueue<QString> answers;
    return answers;
}

QString run(QWidget* parent, const QString& title, const QString& start, const QString& filter, bool saving) {
    // Taken before any dialog is built, so a queued answer needs no window at all. Each answer
    // serves one request.
    if (!queued_answers().isEmpty())
        return queued_answers().dequeue();
    // Deleted on return; without this a dialog with a parent would stay until the parent goes.
    const std::unique_ptr<QFileDialog> dialog(make_dialog(parent, title, start, filter, saving));
    // The list is checked as well because constFirst() must not be called on an empty one.
    const bool chosen = dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty();
    return chosen ? dialog->selectedFiles().constFirst() : QString();
}

} // namespace

QFileDialog* make_dialog(QWidget* parent, const QString& title, const QString& start, const QString& filter,
                         bool saving) {
    // Built with its folder (or suggested name) like the static getters, which do the same.
    auto* dialog = new QFileDialog(parent, title, start, filter);
    dialog->setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // AnyFile accepts a name that does not exist yet, which a save needs; ExistingFile refuses it.
    dialog->setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setStyleSheet(look::file_chooser::FILE_DIALOG);
    return dialog;
}

QString open_file(QWidget* parent, const QString& title, const QString& folder, const QString& filter) {
    return run(parent, title, folder, filter, false);
}

QString save_file(QWidget* parent, const QString& title, const QString& suggested_name,
                  const QString& filter) {
    return run(parent, title, suggested_name, filter, true);
}

void queue_answer(const QString& path) {
    queued_answers().enqueue(path);
}

} // namespace ui::file_chooser
