#include "ui/kit/file_chooser.h"

#include "ui/kit/dialog_run.h"
#include "ui/look/styles/file_chooser.h"

#include <QFileDialog>
#include <QQueue>

namespace ui::file_chooser {
namespace {

QQueue<QString>& queued_answers() {
    static QQueue<QString> answers;
    return answers;
}

void run(QWidget* parent, const QString& title, const QString& start, const QString& filter, bool saving,
         Chosen chosen) {
    if (!queued_answers().isEmpty()) {
        const QString path = queued_answers().dequeue();
        if (!path.isEmpty())
            QMetaObject::invokeMethod(
                parent, [path, chosen = std::move(chosen)] { chosen(path); }, Qt::QueuedConnection);
        return;
    }
    QFileDialog* dialog = make_dialog(parent, title, start, filter, saving);
    run_dialog_if_accepted(dialog, [dialog, chosen = std::move(chosen)] {
        if (!dialog->selectedFiles().isEmpty())
            chosen(dialog->selectedFiles().constFirst());
    });
}

} // namespace

QFileDialog* make_dialog(QWidget* parent, const QString& title, const QString& start, const QString& filter,
                         bool saving) {
    // Built with its folder (or suggested name) like the static getters, which do the same.
    auto* dialog = new QFileDialog(parent, title, start, filter);
    dialog->setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setStyleSheet(look::file_chooser::FILE_DIALOG);
    return dialog;
}

void open_file(QWidget* parent, const QString& title, const QString& folder, const QString& filter,
               Chosen chosen) {
    run(parent, title, folder, filter, false, std::move(chosen));
}

void save_file(QWidget* parent, const QString& title, const QString& suggested_name, const QString& filter,
               Chosen chosen) {
    run(parent, title, suggested_name, filter, true, std::move(chosen));
}

void queue_answer(const QString& path) {
    queued_answers().enqueue(path);
}

} // namespace ui::file_chooser
