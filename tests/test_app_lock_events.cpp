// The lock watch against buses of the test's own: a private session bus and a private bus standing
// in for the system bus, where test-side objects own the login manager's and the savers' names.
#include "app/lock_events/dbus_lock_watch.h"
#include "core/vault_settings.h"
#include "support/test_home.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>
#include <poll.h>
#include <unistd.h>
#include <vector>

using app::lock_events::DBusLockWatch;
using core::vault::Switch;

namespace {

const QString SESSION_PREFIX = QStringLiteral("/org/freedesktop/login1/session/");
const QString BY_PID_PATH = SESSION_PREFIX + QStringLiteral("_3by_pid");
const QString MANAGER_PATH = QStringLiteral("/org/freedesktop/login1");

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
        static int serial = 0;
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

QVariantList session_change(const char* property, bool value) {
    return {QStringLiteral("org.freedesktop.login1.Session"), QVariantMap{{QLatin1String(property), value}},
            QStringList()};
}

} // namespace

Q_DECLARE_METATYPE(Bus)
Q_DECLARE_METATYPE(Sender)

class TestAppLockEvents : public QObject {
    Q_OBJECT
private slots:
    void each_event_locks_and_nothing_else_does_data() {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QString>("session_id");
        QTest::addColumn<QStringList>("sources");
        QTest::addColumn<Bus>("bus");
        QTest::addColumn<Sender>("sender");
        QTest::addColumn<QString>("path"); // "own": our session's
        QTest::addColumn<QString>("interface");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<int>("switched_off"); // a Switch, or -1
        QTest::addColumn<int>("locks");

        const QString session = QStringLiteral("org.freedesktop.login1.Session");
        const QString props = QStringLiteral("org.freedesktop.DBus.Properties");
        const QString manager = QStringLiteral("org.freedesktop.login1.Manager");
        const QString changed = QStringLiteral("PropertiesChanged");
        const QString sleep = QStringLiteral("PrepareForSleep");
        const QString active = QStringLiteral("ActiveChanged");
        const QString own = QStringLiteral("own");
        const QStringList login = {QStringLiteral("login manager")};
        const int none = -1;
        const int screen_off = int(Switch::lock_on_screen_lock);
        const int sleep_off = int(Switch::lock_before_sleep);

        QTest::newRow("session Lock") << "XFCE"
                                      << "c7" << login << system_bus << owner << own << session << "Lock"
                                      << QVariantList{} << none << 1;
        QTest::newRow("session found by pid")
            << "XFCE"
            << "" << login << system_bus << owner << own << session << "Lock" << QVariantList{} << none << 1;
        QTest::newRow("stale session id, found by pid") << "XFCE"
                                                        << "c8" << login << system_bus << owner << own
                                                        << session << "Lock" << QVariantList{} << none << 1;
        QTest::newRow("another session's Lock")
            << "XFCE"
            << "c7" << login << system_bus << owner << SESSION_PREFIX + "c2" << session << "Lock"
            << QVariantList{} << none << 0;
        QTest::newRow("Lock from an impostor") << "XFCE"
                                               << "c7" << login << system_bus << impostor << own << session
                                               << "Lock" << QVariantList{} << none << 0;
        QTest::newRow("screen switch off") << "XFCE"
                                           << "c7" << login << system_bus << owner << own << session << "Lock"
                                           << QVariantList{} << screen_off << 0;
        QTest::newRow("LockedHint true") << "XFCE"
                                         << "c7" << login << system_bus << owner << own << props << changed
                                         << session_change("LockedHint", true) << none << 1;
        QTest::newRow("LockedHint false") << "XFCE"
                                          << "c7" << login << system_bus << owner << own << props << changed
                                          << session_change("LockedHint", false) << none << 0;
        QTest::newRow("LockedHint from an impostor")
            << "XFCE"
            << "c7" << login << system_bus << impostor << own << props << changed
            << session_change("LockedHint", true) << none << 0;
        QTest::newRow("user switched away") << "XFCE"
                                            << "c7" << login << system_bus << owner << own << props << changed
                                            << session_change("Active", false) << none << 1;
        QTest::newRow("session became active") << "XFCE"
                                               << "c7" << login << system_bus << owner << own << props
                                               << changed << session_change("Active", true) << none << 0;
        QTest::newRow("user switch, screen switch off")
            << "XFCE"
            << "c7" << login << system_bus << owner << own << props << changed
            << session_change("Active", false) << screen_off << 0;
        QTest::newRow("going to sleep") << "XFCE"
                                        << "c7" << login << system_bus << owner << MANAGER_PATH << manager
                                        << sleep << QVariantList{true} << none << 1;
        QTest::newRow("waking") << "XFCE"
                                << "c7" << login << system_bus << owner << MANAGER_PATH << manager << sleep
                                << QVariantList{false} << none << 0;
        QTest::newRow("sleep from an impostor") << "XFCE"
                                                << "c7" << login << system_bus << impostor << MANAGER_PATH
                                                << manager << sleep << QVariantList{true} << none << 0;
        QTest::newRow("sleep, sleep switch off") << "XFCE"
                                                 << "c7" << login << system_bus << owner << MANAGER_PATH
                                                 << manager << sleep << QVariantList{true} << sleep_off << 0;
        QTest::newRow("sleep, screen switch off")
            << "XFCE"
            << "c7" << login << system_bus << owner << MANAGER_PATH << manager << sleep << QVariantList{true}
            << screen_off << 1;

        const auto saver = [&](const char* row, const char* desktop, const char* name, const char* path,
                               QStringList found, Sender sender, bool value, int off, int locks) {
            QTest::newRow(row) << desktop << "c7" << found << session_bus << sender << path << name << active
                               << QVariantList{value} << off << locks;
        };
        saver("GNOME saver on GNOME", "ubuntu:GNOME", "org.gnome.ScreenSaver", "/org/gnome/ScreenSaver",
              login + QStringList{"GNOME screen saver"}, owner, true, none, 1);
        saver("GNOME saver ends", "GNOME", "org.gnome.ScreenSaver", "/org/gnome/ScreenSaver",
              login + QStringList{"GNOME screen saver"}, owner, false, none, 0);
        saver("GNOME saver from an impostor", "GNOME", "org.gnome.ScreenSaver", "/org/gnome/ScreenSaver",
              login + QStringList{"GNOME screen saver"}, impostor, true, none, 0);
        saver("GNOME saver, screen switch off", "GNOME", "org.gnome.ScreenSaver", "/org/gnome/ScreenSaver",
              login + QStringList{"GNOME screen saver"}, owner, true, screen_off, 0);
        saver("KDE locker", "KDE", "org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
              login + QStringList{"KDE screen locker"}, owner, true, none, 1);
        saver("freedesktop saver on Xfce only blanks", "XFCE", "org.freedesktop.ScreenSaver",
              "/org/freedesktop/ScreenSaver", login, owner, true, none, 0);
        saver("GNOME saver on KDE", "KDE", "org.gnome.ScreenSaver", "/org/gnome/ScreenSaver",
              login + QStringList{"KDE screen locker"}, owner, true, none, 0);
        saver("MATE saver", "MATE", "org.mate.ScreenSaver", "/org/mate/ScreenSaver",
              login + QStringList{"MATE screen saver"}, owner, true, none, 1);
        saver("Cinnamon saver", "X-Cinnamon", "org.cinnamon.ScreenSaver", "/org/cinnamon/ScreenSaver",
              login + QStringList{"Cinnamon screen saver"}, owner, true, none, 1);
    }
    void each_event_locks_and_nothing_else_does() {
        QFETCH(QString, desktop);
        QFETCH(QString, session_id);
        QFETCH(QStringList, sources);
        QFETCH(Bus, bus);
        QFETCH(Sender, sender);
        QFETCH(QString, path);
        QFETCH(QString, interface);
        QFETCH(QString, member);
        QFETCH(QVariantList, args);
        QFETCH(int, switched_off);
        QFETCH(int, locks);
        Desk desk;
        if (switched_off >= 0)
            core::vault::toggle_switch(static_cast<Switch>(switched_off));
        DBusLockWatch watch(desk.buses(), {session_id, desktop}, nullptr);
        QSignalSpy requested(&watch, &DBusLockWatch::lock_requested);
        QTRY_COMPARE(watch.screen_lock_sources(), sources);
        if (path == QLatin1String("own"))
            path = session_id == QLatin1String("c7") ? SESSION_PREFIX + session_id : BY_PID_PATH;
        desk.send(bus, sender, path, interface, member, args);
        QCOMPARE(requested.count(), locks);
    }

    void sleep_waits_for_the_lock_and_no_longer() {
        Desk desk;
        DBusLockWatch watch(desk.buses(), {QStringLiteral("c7"), QString()}, nullptr);
        QTRY_COMPARE(desk.manager.held(), 1);
        const QStringList asked{"sleep", "QuillVane", "Lock the vault before sleep", "delay"};
        QCOMPARE(desk.manager.inhibits, QList<QStringList>{asked});
        // As the main window does: the lock, then the watch stops.
        int held_during_lock = -1;
        connect(&watch, &DBusLockWatch::lock_requested, this, [&] {
            held_during_lock = desk.manager.held();
            watch.stop();
        });
        desk.send(system_bus, owner, MANAGER_PATH, QStringLiteral("org.freedesktop.login1.Manager"),
                  QStringLiteral("PrepareForSleep"), {true});
        QCOMPARE(held_during_lock, 1);
        QTRY_COMPARE(desk.manager.held(), 0);
        // Waking finds the window locked: no new hold until the next unlock makes a new watch.
        desk.send(system_bus, owner, MANAGER_PATH, QStringLiteral("org.freedesktop.login1.Manager"),
                  QStringLiteral("PrepareForSleep"), {false});
        QCOMPARE(desk.manager.inhibits.size(), 1);
        DBusLockWatch next(desk.buses(), {QStringLiteral("c7"), QString()}, nullptr);
        QTRY_COMPARE(desk.manager.held(), 1);
        QCOMPARE(desk.manager.inhibits.size(), 2);
    }

    void sleep_without_a_lock_lets_go_and_takes_again_on_waking() {
        Desk desk;
        DBusLockWatch watch(desk.buses(), {QStringLiteral("c7"), QString()}, nullptr);
        QTRY_COMPARE(desk.manager.held(), 1);
        desk.send(system_bus, owner, MANAGER_PATH, QStringLiteral("org.freedesktop.login1.Manager"),
                  QStringLiteral("PrepareForSleep"), {true});
        QTRY_COMPARE(desk.manager.held(), 0);
        desk.send(system_bus, owner, MANAGER_PATH, QStringLiteral("org.freedesktop.login1.Manager"),
                  QStringLiteral("PrepareForSleep"), {false});
        QTRY_COMPARE(desk.manager.held(), 1);
        QCOMPARE(desk.manager.inhibits.size(), 2);
    }

    void sleep_switch_gives_up_and_takes_the_hold() {
        Desk desk;
        DBusLockWatch watch(desk.buses(), {QStringLiteral("c7"), QString()}, nullptr);
        QTRY_COMPARE(desk.manager.held(), 1);
        core::vault::toggle_switch(Switch::lock_before_sleep);
        watch.refresh();
        QTRY_COMPARE(desk.manager.held(), 0);
        core::vault::toggle_switch(Switch::lock_before_sleep);
        watch.refresh();
        QTRY_COMPARE(desk.manager.held(), 1);
        watch.stop();
        QTRY_COMPARE(desk.manager.held(), 0);
    }

    void nothing_found_without_buses() {
        testing_support::TestHome home;
        const QDBusConnection none(QStringLiteral("quillvane-no-bus"));
        DBusLockWatch watch({none, none}, {QStringLiteral("c7"), QStringLiteral("GNOME")}, nullptr);
        QCoreApplication::processEvents();
        QVERIFY(watch.screen_lock_sources().isEmpty());
    }
};

QTEST_MAIN(TestAppLockEvents)
#include "test_app_lock_events.moc"
