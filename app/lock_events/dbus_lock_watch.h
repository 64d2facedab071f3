#pragma once

#include "app/lock_events/lock_watch.h"

#include <QDBusConnection>
#include <QString>
#include <vector>

namespace app::lock_events {

class LoginManagerWatch;
class ScreenSaverWatch;

// The two buses the watch listens on.
struct Buses {
    QDBusConnection session;
    QDBusConnection system;
};

// Where the program runs: XDG_SESSION_ID and XDG_CURRENT_DESKTOP.
struct Place {
    QString session_id;
    QString desktop;
};

// Lock events over D-Bus: the login manager on the system bus, the desktop's screen saver on
// the session bus.
class DBusLockWatch : public LockWatch {
    Q_OBJECT
public:
    DBusLockWatch(const Buses& buses, const Place& place, QObject* parent);

    QStringList screen_lock_sources() const override;
    void refresh() override;
    void stop() override;

private:
    LoginManagerWatch* _login = nullptr;
    std::vector<ScreenSaverWatch*> _savers;
    bool _stopped = false;

    void _screen_locked();
};

// The buses `watch_lock_events` uses from now on instead of the user's own: tests point it at
// buses of their own, or at none.
void use_buses(const Buses& buses);

} // namespace app::lock_events
