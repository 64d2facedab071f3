/*
 * Merges the login manager's and the screen savers' reports into the single lock_requested signal.
 * Each report is checked against its switch when it arrives, so a changed setting applies to the
 * next event. One screen lock may be reported by several sources, so receivers must accept
 * repeated requests.
 */
#include "app/lock_events/dbus_lock_watch.h"

#include "app/lock_events/login_manager.h"
#include "app/lock_events/screen_saver.h"
#include "app/lock_events/switches.h"

#include <optional>

namespace app::lock_events {

namespace {

std::optional<Buses>& buses_override() {
    static std::optional<Buses> buses;
    return buses;
}

} // namespace

DBusLockWatch::DBusLockWatch(const Buses& buses, const Place& place, QObject* parent) : LockWatch(parent) {
    _login = new LoginManagerWatch(buses.system, place.session_id, this);
    connect(_login, &LoginManagerWatch::screen_locked, this, &DBusLockWatch::_screen_locked);
    // Both objects live in one thread, so this runs inside the emit: directly connected receivers
    // of lock_requested finish before the login watch gives up its sleep hold.
    connect(_login, &LoginManagerWatch::going_to_sleep, this, [this] {
        if (wanted(core::vault::Switch::lock_before_sleep))
            emit lock_requested();
    });
    for (const SaverKind& kind : locking_savers(place.desktop)) {
        auto* saver = new ScreenSaverWatch(buses.session, kind, this);
        connect(saver, &ScreenSaverWatch::locked, this, &DBusLockWatch::_screen_locked);
        _savers.push_back(saver);
    }
}

// The savers have no stop of their own, so _stopped is what silences them.
void DBusLockWatch::_screen_locked() {
    if (!_stopped && wanted(core::vault::Switch::lock_on_screen_lock))
        emit lock_requested();
}

QStringList DBusLockWatch::screen_lock_sources() const {
    QStringList sources;
    // Owners and session are learned from asynchronous answers, so this list can be empty right
    // after construction and fill later.
    if (_login->found())
        sources << QStringLiteral("login manager");
    for (const ScreenSaverWatch* saver : _savers)
        if (saver->found())
            sources << saver->shown();
    return sources;
}

void DBusLockWatch::refresh() {
    _login->refresh();
}

void DBusLockWatch::stop() {
    _stopped = true;
    _login->stop();
}

void use_buses(const Buses& buses) {
    buses_override() = buses;
}

LockWatch* watch_lock_events(QObject* parent) {
    const Buses buses =
        buses_override().value_or(Buses{QDBusConnection::sessionBus(), QDBusConnection::systemBus()});
    // An unset variable reads as empty: the session is then looked up by process id, and no saver
    // is watched.
    const Place place{qEnvironmentVariable("XDG_SESSION_ID"), qEnvironmentVariable("XDG_CURRENT_DESKTOP")};
    return new DBusLockWatch(buses, place, parent);
}

} // namespace app::lock_events
