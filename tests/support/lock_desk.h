#pragma once

// Private buses for the lock-event tests: a session bus and a stand-in for the system bus, where
// test-side connections own the login manager's and the screen savers' names.

#include "app/lock_events/dbus_lock_watch.h"
#include "support/test_home.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QtTest>
#include <poll.h>
#include <unistd.h>
#include <vector>

namespace testing_support {

inline const QString SESSION_PREFIX = QStringLiteral("/org/freedesktop/login1/session/");
inline const QString BY_PID_PATH = SESSION_PREFIX + QStringLiteral("_3by_pid");
inline const QString MANAGER_PATH = QStringLiteral("/org/freedesktop/login1");

// A dbus-daemon of the test's own: no services to start, every name free to own.
class PrivateBus {
public:
    PrivateBus(const QString& folder, const QString& name) {
        const QString config = folder + QLatin1Char('/') + name + QStringLiteral(".conf");
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write the bus configuration");
        file.write("<busconfig><type>session</type><listen>unix:dir=" + folder.toUtf8() +
                   "</listen><policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                   "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>");
        file.close();
        _daemon.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                       QStringLiteral("--print-address")});
        while (!_daemon.canReadLine() && _daemon.waitForReadyRead(10000)) {
        }
        _address = QString::fromUtf8(_daemon.readLine()).trimmed();
        if (_address.isEmpty())
            qFatal("dbus-daemon did not start: %s", _daemon.readAllStandardError().constData());
    }
    ~PrivateBus() {
        for (const QString& name : _names)
            QDBusConnection::disconnectFromBus(name);
        _daemon.kill();
        _daemon.waitForFinished();
    }

    QDBusConnection connect(const QString& role) {
        static int serial = 0; // connection names are process-wide
        const QString name = QStringLiteral("%1-%2").arg(role).arg(++serial);
        _names << name;
        QDBusConnection connection = QDBusConnection::connectToBus(_address, name);
        if (!connection.isConnected())
            qFatal("cannot connect to the private bus");
        return connection;
    }

private:
    QProcess _daemon;
    QString _address;
    QStringList _names;
};

// The login manager: finds our session and hands out sleep inhibitors, each a pipe whose read end
// the test keeps, so that it sees when the watch closes its end.
class FakeLoginManager : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    QList<QStringList> inhibits;

    ~FakeLoginManager() override {
        for (int fd : _read_ends)
            ::close(fd);
    }
    // Inhibitors whose last copy on the watch's side is still open.
    int held() const {
        int open = 0;
        for (int fd : _read_ends) {
            pollfd probe{fd, POLLIN, 0};
            if (::poll(&probe, 1, 0) == 0)
                ++open;
        }
        return open;
    }

public slots:
    QDBusObjectPath GetSession(const QString& id) {
        if (id != QLatin1String("c7"))
            sendErrorReply(QStringLiteral("org.freedesktop.login1.NoSuchSession"), id);
        return QDBusObjectPath(SESSION_PREFIX + id);
    }
    QDBusObjectPath GetSessionByPID(uint pid) {
        if (pid != static_cast<uint>(::getpid()))
            sendErrorReply(QStringLiteral("org.freedesktop.login1.NoSessionForPID"), QString::number(pid));
        return QDBusObjectPath(BY_PID_PATH);
    }
    QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why,
                                    const QString& mode) {
        inhibits.append({what, who, why, mode});
        int ends[2];
        if (::pipe(ends) != 0)
            qFatal("no pipe");
        _read_ends.push_back(ends[0]);
        QDBusUnixFileDescriptor handed(ends[1]);
        ::close(ends[1]);
        return handed;
    }

private:
    std::vector<int> _read_ends;
};

class Counter : public QObject {
    Q_OBJECT
public:
    int hits = 0;
public slots:
    void hit() { ++hits; }
};

enum Bus { system_bus, session_bus };
enum Sender { owner, impostor };

// Both buses, the owners of the names, an impostor on each bus and the connections the watch
// listens on.
struct Desk {
    testing_support::TestHome home;
    PrivateBus system{home.path(), QStringLiteral("system")};
    PrivateBus session{home.path(), QStringLiteral("session")};
    QDBusConnection login1 = system.connect(QStringLiteral("login1"));
    QDBusConnection savers = session.connect(QStringLiteral("savers"));
    QDBusConnection system_impostor = system.connect(QStringLiteral("impostor"));
    QDBusConnection session_impostor = session.connect(QStringLiteral("impostor"));
    QDBusConnection watch_system = system.connect(QStringLiteral("watch"));
    QDBusConnection watch_session = session.connect(QStringLiteral("watch"));
    FakeLoginManager manager;
    Counter barrier;

    Desk() {
        login1.registerObject(MANAGER_PATH, &manager, QDBusConnection::ExportAllSlots);
        login1.registerService(QStringLiteral("org.freedesktop.login1"));
        for (const char* name : {"org.freedesktop.ScreenSaver", "org.gnome.ScreenSaver",
                                 "org.mate.ScreenSaver", "org.cinnamon.ScreenSaver"})
            savers.registerService(QLatin1String(name));
        for (QDBusConnection* bus : {&watch_system, &watch_session})
            bus->connect(QString(), QStringLiteral("/barrier"), QStringLiteral("org.quillvane.Test"),
                         QStringLiteral("Barrier"), &barrier, SLOT(hit()));
    }

    app::lock_events::Buses buses() { return {watch_session, watch_system}; }

    QDBusConnection& from(Bus bus, Sender sender) {
        if (bus == system_bus)
            return sender == owner ? login1 : system_impostor;
        return sender == owner ? savers : session_impostor;
    }

    // Sends a signal, then a barrier from the same sender; once the barrier has come, the signal
    // has been handled by the watch.
    void send(Bus bus, Sender sender, const QString& path, const QString& interface, const QString& member,
              const QVariantList& args) {
        QDBusMessage message = QDBusMessage::createSignal(path, interface, member);
        message.setArguments(args);
        QDBusConnection& connection = from(bus, sender);
        QVERIFY(connection.send(message));
        const int before = barrier.hits;
        QVERIFY(connection.send(QDBusMessage::createSignal(
            QStringLiteral("/barrier"), QStringLiteral("org.quillvane.Test"), QStringLiteral("Barrier"))));
        QTRY_VERIFY(barrier.hits > before);
    }
};

} // namespace testing_support
