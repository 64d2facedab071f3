#include "ui/look/theme.h"

#include "core/clock.h"
#include "core/vault_settings.h"

#include <QMessageBox>

namespace ui {

namespace {

constexpr double RECHECK_SECONDS = 1.0;

} // namespace

QString ThemeWatch::theme() {
    const double now = core::clock::now();
    // A clock set back (by a test, or the system's) counts as time passed.
    if (_read && now >= _checked_at && now - _checked_at < RECHECK_SECONDS)
        return _theme.value();
    _read = true;
    _checked_at = now;
    return _theme.refresh([] { return core::vault::get_theme(); });
}

void _style_msgbox(QMessageBox* box) {
    box->setStyleSheet(QStringLiteral(
        "QMessageBox{background:#0d0b16;}"
        "QMessageBox QLabel{color:#c4b4d8;font-size:13px;}"
        "QMessageBox QPushButton{background:#1e1438;color:#c4b4d8;border:1px solid #2a1a40;border-radius:7px;"
        "padding:7px 20px;font-weight:600;min-width:70px;}"
        "QMessageBox QPushButton:hover{background:#7c3aed;color:white;border-color:#7c3aed;}"));
}

} // namespace ui
