#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <vector>

class QDBusMessage;

namespace app::lock_events {

class NameOwner;

// One desktop's screen saver on the session bus.
struct SaverKind {
    const char* service; // also its interface
    const char* path;
    // The desktop (a name in XDG_CURRENT_DESKTOP) on which this saver locks when it activates.
    const char* desktop;
    const char* shown; // as the settings name it
};

// The savers whose activation is a lock on `desktop` (XDG_CURRENT_DESKTOP, a colon-separated
// list). As shipped, KDE's screen locker (the org.freedesktop name there), GNOME Shell, MATE's
// and Cinnamon's savers lock when they activate. Elsewhere (Xfce, LXQt, a bare window manager)
// the org.freedesktop name may belong to a saver that only blanks, so its activation is no lock;
// the login manager's LockedHint still tells of a real one.
std::vector<SaverKind> locking_savers(const QString& desktop);

// ActiveChanged(true) from the saver's owner reports a lock.
class ScreenSaverWatch : public QObject {
    Q_OBJECT
public:
    ScreenSaverWatch(const QDBusConnection& bus, const SaverKind& kind, QObject* parent);

    bool found() const;
    QString shown() const { return QString::fromLatin1(_kind.shown); }

signals:
    void locked();

private slots:
    void _on_active_changed(const QDBusMessage& message);

private:
    SaverKind _kind;
    NameOwner* _owner = nullptr;
};

} // namespace app::lock_events
