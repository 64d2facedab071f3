#pragma once

#include "ui/look/kept_setting.h"

#include <QString>

namespace ui {

// The theme of the settings file, kept in memory and read again no more than once a second (by the
// program's clock). Every reader of the theme goes through it, under one policy: a settings file
// that cannot be read is reported once on standard error and the last theme read stays ("dark"
// before any); it never throws.
class ThemeWatch {
public:
    QString theme();
    bool blood() { return theme() == QLatin1String("blood"); }

private:
    KeptSetting<QString> _theme{QStringLiteral("dark")};
    bool _read = false;
    double _checked_at = 0.0;
};

} // namespace ui
