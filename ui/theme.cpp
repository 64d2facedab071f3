/*
 * Sets one fixed style sheet on a message box; it replaces any sheet the box had and reaches the
 * labels and buttons inside it.
 */
#include "ui/theme.h"

#include <QMessageBox>

namespace ui {

void _style_msgbox(QMessageBox* box) {
    box->setStyleSheet(QStringLiteral(
        "QMessageBox{background:#0d0b16;}"
        "QMessageBox QLabel{color:#c4b4d8;font-size:13px;}"
        "QMessageBox QPushButton{background:#1e1438;color:#c4b4d8;border:1px solid #2a1a40;border-radius:7px;"
        "padding:7px 20px;font-weight:600;min-width:70px;}"
        "QMessageBox QPushButton:hover{background:#7c3aed;color:white;border-color:#7c3aed;}"));
}

} // namespace ui
