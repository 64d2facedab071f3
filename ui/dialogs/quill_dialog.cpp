#include "ui/dialogs/quill_dialog.h"

#include <QDialog>
#include <QString>

namespace ui {

void apply_quill_dialog_frame(QDialog* dialog, const QString& title) {
    dialog->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    dialog->setWindowTitle(title);
    dialog->setObjectName(QStringLiteral("quillDialog"));
}

} // namespace ui
