// Linked into every test program that builds windows: the main window's lock watch listens on no
// bus before any test runs, so no test reaches the machine's own session or system bus. A test
// of the watch runs private buses of its own.
#include "app/lock_events/dbus_lock_watch.h"

namespace {
const bool no_buses = [] {
    app::lock_events::use_buses({QDBusConnection(QStringLiteral("quillvane-no-bus")),
                                 QDBusConnection(QStringLiteral("quillvane-no-bus"))});
    return true;
}();
} // namespace
