// The lock watch against buses of the test's own (support/lock_desk.h).
#include "app/lock_events/dbus_lock_watch.h"
#include "core/vault_settings.h"
#include "support/lock_desk.h"
#include "support/test_home.h"

#include <QSignalSpy>
#include <QtTest>

using app::lock_events::DBusLockWatch;
using core::vault::Switch;

namespace {

using testing_support::Bus;
using testing_support::BY_PID_PATH;
using testing_support::Desk;
using testing_support::impostor;
using testing_support::MANAGER_PATH;
using testing_support::owner;
using testing_support::Sender;
using testing_support::session_bus;
using testing_support::SESSION_PREFIX;
using testing_support::system_bus;

// Builds the three arguments that PropertiesChanged carries: the interface the properties belong
// to, the map of new values, and the names that changed without a value, none here. So
// session_change("Active", false) gives the Session interface, {Active: false} and an empty list.
QVariantList session_change(const char* property, bool value) {
    return {QStringLiteral("org.freedesktop.login1.Session"), QVariantMap{{QLatin1String(property), value}},
            QStringList()};
}

} // namespace

// QTest stores column values in a QVariant, which needs both types registered as metatypes. The
// macro specialises a Qt template, so it has to stand at global scope, outside the namespace
// above.
Q_DECLARE_METATYPE(Bus)
Q_DECLARE_METATYPE(Sender)

class TestAppLockEvents : public QObject {
    Q_OBJECT
private slots:
    // One row is one signal sent to a fresh watch: the first three columns set up the watch and
    // what it should find, the next six make the signal, and the last two give the switch toggled
    // beforehand and the expected number of lock requests. Rows expecting 0 mostly differ from a
    // locking row in one column, so a failure points at that column.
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
        // Expected in all rows, whatever the desktop; the saver rows append their own source after
        // it, and the comparison is sensitive to that order.
        const QStringList login = {QStringLiteral("login manager")};
        const int none = -1;
        const int screen_off = int(Switch::lock_on_screen_lock);
        const int sleep_off = int(Switch::lock_before_sleep);

        QTest::newRow("session Lock") << "XFCE"
                                      << "c7" << login << system_bus << owner << own << session << "Lock"
                                      << QVariantList{} << none << 1;
        // With no session id the watch has to find its session through the process id, so the
        // signal comes from BY_PID_PATH.
        QTest::newRow("session found by pid")
            << "XFCE"
            << "" << login << system_bus << owner << own << session << "Lock" << QVariantList{} << none << 1;
        // An id that is set but names no session of ours must fall back in the same way as an
        // empty one.
        QTest::newRow("stale session id, found by pid") << "XFCE"
                                                        << "c8" << login << system_bus << owner << own
                                                        << session << "Lock" << QVariantList{} << none << 1;
        // Right sender, interface and member, but the object path is session c2 while the watch
        // belongs to c7: somebody else's lock is not ours.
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
        // A session turning inactive counts as a screen lock, though no Lock signal or LockedHint
        // comes with it. The screen switch governs it too, as the row with that switch off shows.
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
        // PrepareForSleep comes from the manager object, not from a session; its argument is true
        // before the sleep and false after waking.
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
        // Together with the row before it, this shows the switches are independent: the same
        // signal gives 0 with the sleep switch off and still 1 with the screen switch off.
        QTest::newRow("sleep, screen switch off")
            << "XFCE"
            << "c7" << login << system_bus << owner << MANAGER_PATH << manager << sleep << QVariantList{true}
            << screen_off << 1;

        // Adds a row for a screen saver's ActiveChanged on the session bus, always with session id
        // c7. Only the desktop, the saver's name and path, the expected sources, the sender, the
        // value, the switch and the count vary.
        const auto saver = [&](const char* row, const char* desktop, const char* name, const char* path,
                               QStringList found, Sender sender, bool value, int off, int locks) {
            QTest::newRow(row) << desktop << "c7" << found << session_bus << sender << path << name << active
                               << QVariantList{value} << off << locks;
        };
        // The desktop string may be a colon-separated list, so GNOME has to be recognised as one
        // part of "ubuntu:GNOME".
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
        // The same signal locks on KDE in the row above. Here the desktop is XFCE, the saver is
        // not among the expected sources, and its ActiveChanged must be ignored.
        saver("freedesktop saver on Xfce only blanks", "XFCE", "org.freedesktop.ScreenSaver",
              "/org/freedesktop/ScreenSaver", login, owner, true, none, 0);
        // The desktop decides which saver counts: on KDE only the KDE locker is listed, so a GNOME
        // signal from the proper owner does nothing.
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
        // This flips the switch rather than setting it, so it relies on both switches starting on,
        // as the locking rows with -1 also do. It comes before the watch is made, so no refresh()
        // is needed.
        if (switched_off >= 0)
            core::vault::toggle_switch(static_cast<Switch>(switched_off));
        DBusLockWatch watch(desk.buses(), {session_id, desktop}, nullptr);
        QSignalSpy requested(&watch, &DBusLockWatch::lock_requested);
        // The sources are found asynchronously. Sending before they are complete could lose the
        // signal, and a row expecting 0 would then pass for the wrong reason.
        QTRY_COMPARE(watch.screen_lock_sources(), sources);
        // Turns the "own" placeholder into a real path: "c7" gives SESSION_PREFIX + "c7", while ""
        // and "c8" give BY_PID_PATH. Other paths are sent as written.
        if (path == QLatin1String("own"))
            path = session_id == QLatin1String("c7") ? SESSION_PREFIX + session_id : BY_PID_PATH;
        desk.send(bus, sender, path, interface, member, args);
        // Compared at once, without waiting, so this depends on send() returning only after the
        // watch has handled the signal. The exact count also catches one event asking for two
        // locks.
        QCOMPARE(requested.count(), locks);
    }

    // The watch holds a delay on sleep so that the lock can finish first. This follows that hold
    // through a sleep that locks, a waking, and the watch made by the next unlock.
    void sleep_waits_for_the_lock_and_no_longer() {
        Desk desk;
        DBusLockWatch watch(desk.buses(), {QStringLiteral("c7"), QString()}, nullptr);
        QTRY_COMPARE(desk.manager.held(), 1);
        // The arguments of the login manager's Inhibit call: what, who, why and mode. "delay" only
        // postpones the sleep for a limited time, where "block" would forbid it.
        const QStringList asked{"sleep", "QuillVane", "Lock the vault before sleep", "delay"};
        QCOMPARE(desk.manager.inhibits, QList<QStringList>{asked});
        // As the main window does: the lock, then the watch stops.
        int held_during_lock = -1;
        // The slot runs directly inside the signal's emission, so it sees the hold as it is while
        // the lock is being done. It also stops the watch from within its own signal, which the
        // watch has to withstand.
        connect(&watch, &DBusLockWatch::lock_requested, this, [&] {
            held_during_lock = desk.manager.held();
            watch.stop();
        });
        desk.send(system_bus, owner, MANAGER_PATH, QStringLiteral("org.freedesktop.login1.Manager"),
                  QStringLiteral("PrepareForSleep"), {true});
        // The starting value -1 is no possible count, so this fails both when no lock was
        // requested and when the hold was dropped too early.
        QCOMPARE(held_during_lock, 1);
        QTRY_COMPARE(desk.manager.held(), 0);
        // Waking finds the window locked: no new hold until the next unlock makes a new watch.
        desk.send(system_bus, owner, MANAGER_PATH, QStringLiteral("org.freedesktop.login1.Manager"),
                  QStringLiteral("PrepareForSleep"), {false});
        // The stopped watch still exists here, so an unchanged count shows that stop() also ended
        // its reaction to waking.
        QCOMPARE(desk.manager.inhibits.size(), 1);
        DBusLockWatch next(desk.buses(), {QStringLiteral("c7"), QString()}, nullptr);
        QTRY_COMPARE(desk.manager.held(), 1);
        QCOMPARE(desk.manager.inhibits.size(), 2);
    }

    // Nothing is connected to lock_requested, so nobody stops the watch. It must release the hold
    // by itself, or sleep would be held up until the delay ran out, and take a new one on waking
    // for the next sleep.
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
        // Two calls in all: the first hold was really given up and a second one asked for.
        QCOMPARE(desk.manager.inhibits.size(), 2);
    }

    // A running watch follows the sleep switch when refresh() is called after the change: off
    // gives up the hold, on takes it again. At the end stop() releases it without any sleep.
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
        // No connection was registered under this name, so Qt returns one that is not connected.
        const QDBusConnection none(QStringLiteral("quillvane-no-bus"));
        DBusLockWatch watch({none, none}, {QStringLiteral("c7"), QStringLiteral("GNOME")}, nullptr);
        // Gives any search queued by the constructor a turn to run, so that the empty list below
        // is a result and not merely the starting state.
        QCoreApplication::processEvents();
        QVERIFY(watch.screen_lock_sources().isEmpty());
    }
};

QTEST_MAIN(TestAppLockEvents)
#include "test_app_lock_events.moc"
