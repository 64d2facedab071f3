#pragma once

#include <QObject>
#include <QStringList>

namespace app::lock_events {

// Watches the computer's own reasons to lock an unlocked window: the screen locking, the user
// switching away, the machine going to sleep. Each is asked for by its switch in the settings,
// read at the moment it happens.
class LockWatch : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // What was found here that tells of a screen lock, named as the user knows it ("login
    // manager", "GNOME screen saver"); empty when nothing was.
    virtual QStringList screen_lock_sources() const = 0;
    // A switch changed: takes or gives up what it needs (the hold on sleep).
    virtual void refresh() = 0;
    // The window has locked: nothing more is reported, and what was held is given up.
    virtual void stop() = 0;

signals:
    void lock_requested();
};

// The watch of this platform, started, as a child of `parent`.
LockWatch* watch_lock_events(QObject* parent);

} // namespace app::lock_events
