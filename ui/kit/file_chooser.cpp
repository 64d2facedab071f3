/*
 * Puts open and save requests through one shared path, which answers from a process-wide queue
 * first and builds a dialog only when that queue is empty. Both kinds of answer reach the caller
 * as a path plus a name filter; opening drops the filter. Since the queue is shared, an open and a
 * save take answers in the order they are asked for.
 */
#include "ui/kit/file_chooser.h"

#include "ui/kit/dialog_run.h"
#include "ui/look/styles/file_chooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QQueue>

namespace ui::file_chooser {
namespace {

QQueue<QString>& queued_answers() {
    static QQueue<QString> answers;
    return answers;
}

// The first of `filters` ("Name (*.a *.b)", joined by ";;") whose patterns match the name of `path`.
QString filter_of(const QString& path, const QString& filters) {
    const QString name = QFileInfo(path).fileName();
    for (const QString& filter : filters.split(QStringLiteral(";;"))) {
        // For "Name (*.a *.b)" the bracket is at 5, so the text from 6 on, less its closing
        // bracket, gives "*.a *.b". With no bracket the index is -1 and the whole filter is read
        // as patterns.
        const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
        const QString patterns = filter.mid(open + 1).chopped(filter.endsWith(QLatin1Char(')')) ? 1 : 0);
        if (QDir::match(patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts), name))
            return filter;
    }
    return {};
}

void run(QWidget* parent, const QString& title, const QString& start, const QString& filter, bool saving,
         ChosenAs chosen) {
    if (!queued_answers().isEmpty()) {
        const QString path = queued_answers().dequeue();
        // An empty answer is used up without any call. Otherwise the call is posted with the
        // parent as its context, so it is dropped if the parent is destroyed first.
        if (!path.isEmpty())
            QMetaObject::invokeMethod(
                parent, [path, filter, chosen = std::move(chosen)] { chosen(path, filter_of(path, filter)); },
                Qt::QueuedConnection);
        return;
    }
    QFileDialog* dialog = make_dialog(parent, title, start, filter, saving);
    run_dialog_if_accepted(dialog, [dialog, chosen = std::move(chosen)] {
        // constFirst needs a non-empty list, hence the check.
        if (!dialog->selectedFiles().isEmpty())
            chosen(dialog->selectedFiles().constFirst(), dialog->selectedNameFilter());
    });
}

} // namespace

QFileDialog* make_dialog(QWidget* parent, const QString& title, const QString& start, const QString& filter,
                         bool saving) {
    // Built with its folder (or suggested name) like the static getters, which do the same.
    auto* dialog = new QFileDialog(parent, title, start, filter);
    dialog->setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving must accept a name that does not exist yet.
    dialog->setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setStyleSheet(look::file_chooser::FILE_DIALOG);
    return dialog;
}

void open_file(QWidget* parent, const QString& title, const QString& folder, const QString& filter,
               Chosen chosen) {
    run(parent, title, folder, filter, false,
        [chosen = std::move(chosen)](const QString& path, const QString&) { chosen(path); });
}

void save_file(QWidget* parent, const QString& title, const QString& suggested_name, const QString& filters,
               ChosenAs chosen) {
    run(parent, title, suggested_name, filters, true, std::move(chosen));
}

void queue_answer(const QString& path) {
    queued_answers().enqueue(path);
}

} // namespace ui::file_chooser
