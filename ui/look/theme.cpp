#include "ui/look/theme.h"

#include "core/clock.h"
#include "core/vault_settings.h"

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

} // namespace ui
