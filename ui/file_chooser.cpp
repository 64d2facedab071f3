#include "ui/file_chooser.h"

#include <QFileDialog>
#include <QQueue>

namespace ui::file_chooser {
namespace {

QQueue<QString>& queued_answers() {
    static QQueue<QString> answers;
    return answers;
}

} // namespace

QString open_file(QWidget* parent, const QString& title, const QString& folder, const QString& filter) {
    if (!queued_answers().isEmpty())
        return queued_answers().dequeue();
    return QFileDialog::getOpenFileName(parent, title, folder, filter);
}

QString save_file(QWidget* parent, const QString& title, const QString& suggested_name,
                  const QString& filter) {
    if (!queued_answers().isEmpty())
        return queued_answers().dequeue();
    return QFileDialog::getSaveFileName(parent, title, suggested_name, filter);
}

void queue_answer(const QString& path) {
    queued_answers().enqueue(path);
}

} // namespace ui::file_chooser
