#pragma once

#include <QString>

namespace ui::look::file_chooser {

// Every part of Qt's own file dialog, so none keeps the light default of a plain widget.
inline const QString FILE_DIALOG = QStringLiteral(
    "QFileDialog{background:#0d0b16;}"
    "QFileDialog QWidget{color:#c4b4d8;font-size:12px;}"
    "QFileDialog QLabel{background:transparent;color:#a090c8;}"
    "QFileDialog QListView,QFileDialog QTreeView{background:#0a0814;color:#e2d5f8;"
    "alternate-background-color:#0e0b1c;border:1px solid #2a1a40;border-radius:8px;outline:none;"
    "selection-background-color:#7c3aed;selection-color:white;}"
    "QFileDialog QListView::item,QFileDialog QTreeView::item{padding:3px 4px;}"
    "QFileDialog QListView::item:hover,QFileDialog QTreeView::item:hover{background:rgba(123,47,255,0.18);}"
    "QFileDialog QListView::item:selected,QFileDialog QTreeView::item:selected{background:#7c3aed;"
    "color:white;}"
    "QFileDialog QHeaderView{background:#0a0814;}"
    "QFileDialog QHeaderView::section{background:#120e24;color:#a090c8;border:none;"
    "border-right:1px solid #2a1a40;border-bottom:1px solid #2a1a40;padding:4px 8px;font-weight:600;}"
    "QFileDialog QLineEdit,QFileDialog QComboBox{background:#0e0b1c;color:#e2d5f8;border:1px solid #2a1a40;"
    "border-radius:7px;padding:4px 10px;min-height:22px;}"
    "QFileDialog QLineEdit:focus,QFileDialog QComboBox:focus{border-color:#7b2fff;background:#120e24;}"
    "QFileDialog QComboBox QAbstractItemView{background:#0d0b16;color:#c4b4d8;border:1px solid #2a1a40;"
    "selection-background-color:#7c3aed;selection-color:white;}"
    "QFileDialog QPushButton{background:#1e1438;color:#e2d5f8;border:1px solid #2a1a40;border-radius:8px;"
    "padding:6px 20px;min-width:72px;min-height:20px;font-weight:600;}"
    "QFileDialog QPushButton:default{background:#5b1fcc;border-color:#7b2fff;color:white;}"
    "QFileDialog QPushButton:hover{background:#7c3aed;border-color:#7c3aed;color:white;}"
    "QFileDialog QPushButton:disabled{background:#100c1e;color:#4a3a66;border-color:#1a1230;}"
    "QFileDialog QToolButton{background:#1e1438;border:1px solid #2a1a40;border-radius:6px;padding:3px;}"
    "QFileDialog QToolButton:hover,QFileDialog QToolButton:checked{background:#3b2370;border-color:#7b2fff;}"
    "QFileDialog QSplitter::handle{background:#1a1230;}");

} // namespace ui::look::file_chooser
