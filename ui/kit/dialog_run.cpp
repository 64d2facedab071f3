#include "ui/kit/dialog_run.h"

#include "ui/kit/window_placement.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <algorithm>

namespace ui {
namespace {

// Set on a dialog that a lock ends, so that its handler knows nobody answered it.
constexpr char ENDED_UNANSWERED[] = "quillvane_ended_unanswered";

} // namespace

void run_dialog(QDialog* dialog, std::function<void(int result)> finished) {
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (finished)
        QObject::connect(dialog, &QDialog::finished, dialog,
                         [dialog, finished = std::move(finished)](int result) {
                             if (!dialog->property(ENDED_UNANSWERED).toBool())
                                 finished(result);
                         });
    // The modality exec() gives: the whole program waits for the answer.
    dialog->setWindowModality(Qt::ApplicationModal);
    fit_to_screen(dialog);
    dialog->show();
}

void run_dialog_if_accepted(QDialog* dialog, std::function<void()> accepted) {
    run_dialog(dialog, [accepted = std::move(accepted)](int result) {
        if (result == QDialog::Accepted)
            accepted();
    });
}

void end_open_dialogs(QWidget* window) {
    QList<QPointer<QDialog>> open;
    for (QDialog* dialog : window->findChildren<QDialog*>())
        if (dialog->isVisible())
            open.append(dialog);
    const auto depth = [window](const QObject* object) {
        int levels = 0;
        for (; object && object != window; object = object->parent())
            ++levels;
        return levels;
    };
    // A dialog opened from another ends before its opener.
    std::stable_sort(open.begin(), open.end(), [&](const QPointer<QDialog>& a, const QPointer<QDialog>& b) {
        return depth(a) > depth(b);
    });
    for (const QPointer<QDialog>& dialog : open) {
        if (!dialog)
            continue;
        dialog->setProperty(ENDED_UNANSWERED, true);
        // close() rejects a dialog after its own close handling; one that refuses to close is
        // rejected all the same.
        dialog->close();
        if (dialog && dialog->isVisible())
            dialog->reject();
    }
}

} // namespace ui
