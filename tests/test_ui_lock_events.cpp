// The main window locks on the computer's own events and lets sleep go on once it has locked.
#include "app/lock_events/dbus_lock_watch.h"
#include "core/vault_settings.h"
#include "support/lock_desk.h"
#include "ui/main_window/dashboard.h"

#include <QSignalSpy>
#include <QtTest>

using testing_support::owner;
using testing_support::system_bus;

class TestUiLockEvents : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        // Back to no bus, as every test program starts.
        const QDBusConnection none(QStringLiteral("quillvane-no-bus"));
        app::lock_events::use_buses({none, none});
    }

    void screen_lock_locks_the_window_and_sleep_waits_for_it_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("interface");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QVariantList>("args");
        QTest::newRow("session locked") << testing_support::SESSION_PREFIX + "c7"
                                        << "org.freedesktop.login1.Session"
                                        << "Lock" << QVariantList{};
        // In logind's PrepareForSleep, true means sleep is about to begin; false is sent on
        // waking.
        QTest::newRow("going to sleep") << testing_support::MANAGER_PATH << "org.freedesktop.login1.Manager"
                                        << "PrepareForSleep" << QVariantList{true};
    }
    void screen_lock_locks_the_window_and_sleep_waits_for_it() {
        QFETCH(QString, path);
        QFETCH(QString, interface);
        QFETCH(QString, member);
        QFETCH(QVariantList, args);
        testing_support::Desk desk;
        core::vault::set_master_password(QStringLiteral("lock-events"));
        app::lock_events::use_buses(desk.buses());
        // Must match the c7 in the first row's path. It is set only while the window is built, so
        // the session has to be looked up during construction.
        qputenv("XDG_SESSION_ID", "c7");
        ui::Dashboard dash;
        qunsetenv("XDG_SESSION_ID");
        QSignalSpy locked(&dash, &ui::Dashboard::locked);
        // Stays -1 if the lock signal never comes, so it cannot be mistaken for a real count.
        int held_at_lock = -1;
        connect(&dash, &ui::Dashboard::locked, this, [&] { held_at_lock = desk.manager.held(); });
        // Both waits come before the send, since a message sent before the watch is listening
        // would be lost.
        QTRY_COMPARE(desk.manager.held(), 1);
        QTRY_VERIFY(dash.findChild<app::lock_events::LockWatch*>()->screen_lock_sources().contains(
            QStringLiteral("login manager")));
        desk.send(system_bus, owner, path, interface, member, args);
        QCOMPARE(locked.count(), 1);
        QCOMPARE(held_at_lock, 1);
        // The lock is checked at once, but the release may take a turn of the event loop.
        QTRY_COMPARE(desk.manager.held(), 0);
    }
};

QTEST_MAIN(TestUiLockEvents)
#include "test_ui_lock_events.moc"
