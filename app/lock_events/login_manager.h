#pragma once

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QString>

class QDBusMessage;

namespace app::lock_events {

class NameOwner;

// The login manager (org.freedesktop.login1) on the system bus. Our own session's Lock signal,
// its LockedHint turning true and its Active turning false (another user took the screen) are a
// screen lock; the manager's PrepareForSleep(true) is the machine going to sleep. While it runs
// and the sleep switch is on it holds a "delay" sleep inhibitor, so that sleep waits until the
// lock is done; the hold is given up at once after the lock (or when sleep needs no lock) and
// taken again on waking.
class LoginManagerWatch : public QObject {
    Q_OBJECT
public:
    // `session_id` is XDG_SESSION_ID; without one the session is found by our process id.
    LoginManagerWatch(const QDBusConnection& bus, const QString& session_id, QObject* parent);

    // The manager answered with our session and its owner is known.
    bool found() const;
    void refresh();
    void stop();

signals:
    void screen_locked();
    void going_to_sleep();

private slots:
    void _on_lock(const QDBusMessage& message);
    void _on_properties(const QDBusMessage& message);
    void _on_prepare_for_sleep(const QDBusMessage& message);

private:
    QDBusConnection _bus;
    NameOwner* _owner = nullptr;
    QString _session_path;
    QDBusUnixFileDescriptor _inhibitor;
    bool _asking_inhibit = false;
    bool _sleeping = false;
    bool _stopped = false;

    void _find_session(const QString& session_id);
    void _use_session(const QString& path);
    void _take_sleep_hold();
    void _give_up_sleep_hold();
    bool _wants_sleep_hold() const;
};

} // namespace app::lock_events
