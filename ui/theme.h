#pragma once

#include <QString>
#include <optional>

class QMessageBox;

namespace ui {

// The theme of the settings file, kept in memory: the file's stamp is looked at no more than once
// a second (by the program's clock) and the file read again only when it changed. Throws
// core::StoreError as reading the settings does.
class ThemeWatch {
public:
    QString theme();

private:
    std::optional<QString> _theme;
    double _checked_at = 0.0;
};

// The look every message box of the program gets (dark box, violet hover on its buttons).
void _style_msgbox(QMessageBox* box);

} // namespace ui
