#pragma once

#include <QString>

// Style texts of the save-to-vault dialog.
namespace ui::look::save_to_vault_dialog {

// The scrolling list of vault choices.
inline const QString VAULT_LIST =
    QStringLiteral("QScrollArea{background:transparent;border:none;}"
                   "QScrollArea > QWidget > QWidget{background:transparent;}"
                   "QScrollBar:vertical{background:transparent;width:3px;}"
                   "QScrollBar::handle:vertical{background:#2d1f45;border-radius:2px;}"
                   "QScrollBar::handle:vertical:hover{background:#7b2fff;}"
                   "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0;}");

} // namespace ui::look::save_to_vault_dialog
