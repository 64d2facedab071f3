#pragma once

class QMessageBox;

namespace ui {

// The look every message box of the program gets (dark box, violet hover on its buttons).
void _style_msgbox(QMessageBox* box);

} // namespace ui
