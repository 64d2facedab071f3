/*
 * Drives a real main window through its idle lock and its scan of the entry file, with time under
 * the test's control. A test that needs a window builds an Unlocked, which saves the idle minutes
 * and opens the window; tick_at then sets the clock and runs one idle tick by hand, so a minute of
 * idling takes no real time. Results are read back through the access helper and the locked
 * signal. Settings are changed either on ui::settings() or by saving to the store, and after a
 * save the tests have to poll until the window has picked the change up.
 */
#include "app/update_check.h"
#include "core/vault_settings.h"
#include "support/dashboard_test_access.h"
#include "support/e2e_steps.h"
#include "support/modal_answer.h"
#include "support/store_files.h"
#include "support/test_home.h"
#include "support/widget_test_access.h"
#include "ui/dialogs/settings_dialog.h"
#include "ui/kit/frame_clock.h"
#include "ui/kit/settings.h"
#include "ui/main_window/dashboard.h"
#include "ui/widgets/lock_button.h"
#include "ui/widgets/power_btn.h"
#include "ui/widgets/scan_indicator.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <functional>

using Access = ui::DashboardTestAccess;
using ui::Dashboard;

namespace {

// These styles are compared as whole strings, so a change of one character fails the tests. The
// amber and red labels differ in weight (700, 800) as well as in colour.
const QString AMBER_LABEL =
    QStringLiteral("color:#f59e0b;font-size:11px;font-weight:700;letter-spacing:0.5px;");
const QString RED_LABEL =
    QStringLiteral("color:#ef4444;font-size:11px;font-weight:800;letter-spacing:0.5px;");
const QString AMBER_CARD =
    QStringLiteral("QWidget#dashCard{background:#0a0507;border:1px solid #f59e0b;border-radius:16px;}");
const QString RED_CARD =
    QStringLiteral("QWidget#dashCard{background:#0a0507;border:1px solid #ef4444;border-radius:16px;}");
const QString BLOOD_CARD =
    QStringLiteral("QWidget#dashCard{background:#0a0608;border:1px solid #cc0020;border-radius:16px;}");

// Loads the whole configuration, changes one key and saves it all, so the other settings survive.
// It goes past ui::settings(), so a caller has to wait until the window has noticed the new file.
void set_setting(const char* key, const core::Json& value) {
    core::Json settings = core::vault::_load_config();
    settings[key] = value;
    core::vault::_save_config(settings);
}

// A main window over a fresh store, with the clock standing still at its construction.
struct Unlocked {
    // Members are built top down: the store and the clock must be in place before the constructor
    // body creates the window, and they are still there when the destructor deletes it.
    testing_support::TestHome home;
    testing_support::FakeClock clock;
    QPointer<Dashboard> dash;

    // The key and the minutes are set before the window exists, so it starts with them. Zero
    // minutes turns the idle lock off, for tests that lock by hand.
    explicit Unlocked(int minutes = 1) {
        testing_support::hold_test_key();
        core::vault::set_auto_lock_minutes(minutes);
        dash = new Dashboard;
        dash->show();
    }
    ~Unlocked() { delete dash.data(); }
    // Moves the clock to `idle` seconds after the last activity and runs one idle tick.
    void tick_at(double idle) {
        // The offset counts from a fixed base, not from the latest activity. After activity at 45,
        // a test therefore asks for 45 + 29 to reach 29 idle seconds.
        clock.set(1766260000.0 + idle);
        Access::idle_tick(*dash);
    }
};

} // namespace

class TestUiIdleLock : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { app::update::set_feed_url(QUrl()); }

    // Rows sit on both sides of each threshold. The seconds left lose their fraction: with one
    // minute, 29.1 idle leaves 30.9 and shows 30, while 29.0 leaves 31 and shows nothing. Red
    // starts at 10 in the same way, since 60 - 49.1 = 10.9.
    void countdown_from_30_amber_then_red_data() {
        QTest::addColumn<double>("idle");
        QTest::addColumn<QString>("text"); // empty: no countdown
        QTest::addColumn<QString>("label_look");
        QTest::addColumn<QString>("card_look");
        QTest::newRow("31 left") << 29.0 << ""
                                 << ""
                                 << "";
        QTest::newRow("30 left") << 29.1 << "  Locking in 30s" << AMBER_LABEL << AMBER_CARD;
        QTest::newRow("11 left") << 49.0 << "  Locking in 11s" << AMBER_LABEL << AMBER_CARD;
        QTest::newRow("10 left") << 49.1 << "  Locking in 10s" << RED_LABEL << RED_CARD;
        QTest::newRow("1 left") << 58.9 << "  Locking in 1s" << RED_LABEL << RED_CARD;
    }
    void countdown_from_30_amber_then_red() {
        QFETCH(double, idle);
        QFETCH(QString, text);
        QFETCH(QString, label_look);
        QFETCH(QString, card_look);
        Unlocked window;
        window.tick_at(idle);
        QLabel* countdown = Access::countdown(*window.dash);
        QCOMPARE(!countdown->isHidden(), !text.isEmpty());
        QCOMPARE(Access::warned(*window.dash), !text.isEmpty());
        if (text.isEmpty())
            return;
        QCOMPARE(countdown->text(), text);
        QCOMPARE(countdown->styleSheet(), label_look);
        QCOMPARE(window.dash->_card_style(), card_look);
        QVERIFY(!Access::border_timer(*window.dash)->isActive()); // the warning border holds
        QVERIFY(!Access::locked(*window.dash));
    }

    void activity_ends_the_warning_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("card_look");
        QTest::newRow("dark") << "dark"
                              << "";
        QTest::newRow("blood") << "blood" << BLOOD_CARD;
    }
    // The theme changes while the warning is up, so the end of the warning has to restore the look
    // of the theme now in force, not the one it started under.
    void activity_ends_the_warning() {
        QFETCH(QString, theme);
        QFETCH(QString, card_look);
        Unlocked window;
        window.tick_at(45);
        QVERIFY(Access::warned(*window.dash));
        set_setting("theme", core::json::to_utf8(theme));
        // This wait takes real time but adds no idle time, because the clock stands still.
        QTRY_COMPARE_WITH_TIMEOUT(ui::settings().theme(), theme, 2000); // the window follows the file
        Access::activity(*window.dash);
        QVERIFY(!Access::warned(*window.dash));
        QVERIFY(Access::countdown(*window.dash)->isHidden());
        QVERIFY(Access::countdown(*window.dash)->text().isEmpty());
        QCOMPARE(window.dash->_card_style(), card_look);
        QVERIFY(Access::border_timer(*window.dash)->isActive());
        // The full minute starts again from the activity.
        window.tick_at(45 + 29);
        QVERIFY(Access::countdown(*window.dash)->isHidden());
        window.tick_at(45 + 58.9);
        QCOMPARE(Access::countdown(*window.dash)->text(), QStringLiteral("  Locking in 1s"));
        QVERIFY(!Access::locked(*window.dash));
    }

    // Turning the lock off must also clear a warning that is already up. The tick at 46 does that,
    // and the one at 10000, far beyond a minute, must not lock.
    void zero_minutes_switch_the_lock_off() {
        Unlocked window;
        window.tick_at(45);
        QVERIFY(!Access::countdown(*window.dash)->isHidden());
        core::vault::set_auto_lock_minutes(0); // in another window
        // The tick uses the value held in memory, so ticking before it has become 0 would still
        // count down from one minute.
        QTRY_COMPARE_WITH_TIMEOUT(ui::settings().auto_lock_minutes(), 0, 2000);
        window.tick_at(46);
        QVERIFY(Access::countdown(*window.dash)->isHidden());
        QVERIFY(!Access::warned(*window.dash));
        QCOMPARE(window.dash->_card_style(), QString());
        window.tick_at(10000);
        QVERIFY(!Access::locked(*window.dash));
    }

    // With five minutes, 46 idle seconds leave 254, well over the 30 at which the warning starts.
    // The value is set on ui::settings() itself, so no wait is needed before the tick.
    void a_longer_time_during_the_warning_hides_it() {
        Unlocked window;
        window.tick_at(45);
        ui::settings().set_auto_lock_minutes(5);
        window.tick_at(46);
        QVERIFY(Access::countdown(*window.dash)->isHidden());
        QVERIFY(!Access::warned(*window.dash));
    }

    void lock_stops_every_timer_and_is_announced_once() {
        Unlocked window;
        QSignalSpy locked(window.dash.data(), &Dashboard::locked);
        Access::toggle_power(*window.dash); // the scan timer runs too
        // 60 - 59.1 leaves 0.9, which counts as zero whole seconds, so the lock comes slightly
        // before the full minute.
        window.tick_at(59.1);               // the first tick past the idle time
        QCOMPARE(locked.count(), 1);
        for (QTimer* timer : window.dash->findChildren<QTimer*>())
            QVERIFY2(!timer->isActive(), qPrintable(timer->objectName()));
        Access::logout(*window.dash); // a second lock, as a wipe inside a closing dialog would ask
        QCOMPARE(locked.count(), 1);
    }

    // Ctrl+L locks by hand, the idle lock's way, from wherever the focus stands.
    void ctrl_l_locks() {
        Unlocked window(0);
        QSignalSpy locked(window.dash.data(), &Dashboard::locked);
        // The key goes to the search field, to show that a text field does not swallow the
        // shortcut.
        QTest::keyClick(Access::search(*window.dash), Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(locked.count(), 1);
        QVERIFY(Access::locked(*window.dash));
    }

    // The title bar's lock button takes the same path.
    void lock_button_locks() {
        Unlocked window(0);
        QSignalSpy locked(window.dash.data(), &Dashboard::locked);
        auto* button = window.dash->findChild<ui::LockButton*>();
        QVERIFY(button);
        QCOMPARE(button->accessibleName(), QStringLiteral("Lock"));
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(locked.count(), 1);
        QVERIFY(Access::locked(*window.dash));
    }

    // A broken file must neither switch the lock off nor change its time: one minute still
    // applies, so 45 idle seconds leave 15 and the tick at 59.1 locks.
    void unreadable_settings_keep_the_last_idle_time() {
        Unlocked window;
        QCoreApplication::processEvents(); // the window's first look at the data folder, as at an unlock
        window.tick_at(10);
        // The capture starts before the file is spoiled, since the message may be printed during
        // the wait below.
        testing_support::StderrCapture errors;
        testing_support::put_raw_file(QStringLiteral("config.json"), QByteArray("{ not json"));
        QTRY_VERIFY_WITH_TIMEOUT(!ui::settings().read_error().isEmpty(), 2000);
        window.tick_at(45);
        QCOMPARE(Access::countdown(*window.dash)->text(), QStringLiteral("  Locking in 15s"));
        window.tick_at(50);
        QSignalSpy locked(window.dash.data(), &Dashboard::locked);
        window.tick_at(59.1);
        QCOMPARE(locked.count(), 1);
        // Told once on standard error, not at every tick.
        QCOMPARE(errors.text().count("QuillVane: "), 1);
    }

    // The idle tick reads the minutes held in memory: an idle window opens no file.
    void idle_ticks_read_no_settings_file() {
        Unlocked window(5);
        // Taken once the window is built, so reads made while it starts up are not counted.
        const std::size_t reads = core::vault::config_reads();
        for (int second = 1; second <= 120; ++second)
            window.tick_at(second);
        QCOMPARE(core::vault::config_reads(), reads);
        QVERIFY(Access::countdown(*window.dash)->isHidden());
    }

    void settings_result_2_locks_and_closing_does_not_data() {
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("locks");
        QTest::newRow("wiped") << int(ui::SettingsDialog::WIPED) << true;
        QTest::newRow("closed") << 0 << false;
    }
    void settings_result_2_locks_and_closing_does_not() {
        QFETCH(int, result);
        QFETCH(bool, locks);
        Unlocked window;
        // The answer is prepared before the dialog opens, and wait() afterwards confirms that it
        // was given, so a dialog that never appeared cannot pass as a close.
        auto answer = testing_support::when_modal<ui::SettingsDialog>(
            [result](ui::SettingsDialog* dialog) { dialog->done(result); });
        QSignalSpy locked(window.dash.data(), &Dashboard::locked);
        Access::open_settings(*window.dash);
        QVERIFY(answer.wait());
        QCOMPARE(locked.count(), locks ? 1 : 0);
    }

    // Typing in a dialog is using the program: a note being written must not lock the vault.
    void input_in_any_window_counts_data() {
        QTest::addColumn<bool>("in_dialog");
        QTest::newRow("main window") << false;
        QTest::newRow("dialog over it") << true;
    }
    void input_in_any_window_counts() {
        QFETCH(bool, in_dialog);
        Unlocked window;
        auto* dialog = new QDialog(window.dash);
        auto* field = new QLineEdit(dialog);
        dialog->show();
        window.tick_at(45);
        QVERIFY(Access::warned(*window.dash));
        QWidget* target = in_dialog ? static_cast<QWidget*>(field) : window.dash.data();
        QTest::keyClick(target, Qt::Key_A);
        QVERIFY(!Access::warned(*window.dash));
        window.tick_at(45 + 58.9); // a full minute counted from the key
        QVERIFY(!Access::locked(*window.dash));
        QCOMPARE(Access::countdown(*window.dash)->text(), QStringLiteral("  Locking in 1s"));
        // A pointer merely resting over a window is not input.
        QTest::mouseMove(target);
        QVERIFY(Access::warned(*window.dash));
        QTest::mouseClick(target, Qt::LeftButton);
        QVERIFY(!Access::warned(*window.dash));
    }

    // The countdown shows along the top of an open dialog too, in the same texts and colours, and
    // goes with the warning.
    void countdown_shows_over_open_dialogs() {
        Unlocked window;
        auto* dialog = new QDialog(window.dash);
        dialog->resize(300, 200);
        dialog->show();
        // Looks the label up afresh each time, because it exists only while the warning does and a
        // kept pointer would dangle.
        auto strip = [&] { return dialog->findChild<QLabel*>(QStringLiteral("lockCountdown")); };
        window.tick_at(20);
        QVERIFY(!strip());
        window.tick_at(45);
        QVERIFY(strip() && strip()->isVisible());
        QCOMPARE(strip()->text(), QStringLiteral("Locking in 15s"));
        QVERIFY(strip()->styleSheet().contains(AMBER_LABEL));
        QCOMPARE(strip()->y(), 0);
        QCOMPARE(strip()->geometry().center().x(), dialog->rect().center().x());
        window.tick_at(55);
        QCOMPARE(strip()->text(), QStringLiteral("Locking in 5s"));
        QVERIFY(strip()->styleSheet().contains(RED_LABEL));
        Access::activity(*window.dash);
        // The label has to be gone from the dialog at once, not just hidden.
        QVERIFY(!strip());
    }

    // Choosing an idle time starts it from that moment: after a long quiet spell, "1 min" gives
    // a full minute, not an instant lock.
    void a_new_idle_time_counts_from_its_choice() {
        Unlocked window(0);
        window.tick_at(600);
        auto answer = testing_support::when_modal<ui::SettingsDialog>([](ui::SettingsDialog* dialog) {
            auto* combo = dialog->findChild<QComboBox*>();
            combo->setCurrentIndex(combo->findText(QStringLiteral("1 min")));
            // The dialog is rejected, yet the choice must hold: it is stored when the box changes,
            // not when the dialog is accepted.
            dialog->reject();
        });
        Access::open_settings(*window.dash);
        QVERIFY(answer.wait());
        QCOMPARE(core::vault::get_auto_lock_minutes(), 1);
        // Counted from the window's opening, 601 seconds would be far over the minute and lock
        // here; counted from the choice at 600, 59 are left.
        window.tick_at(601);
        QVERIFY(!Access::locked(*window.dash));
        QVERIFY(!Access::warned(*window.dash));
        window.tick_at(600 + 45);
        QCOMPARE(Access::countdown(*window.dash)->text(), QStringLiteral("  Locking in 15s"));
    }

    // The marker "keep" leaves the store's own file in place; an empty value removes the file, and
    // other bytes replace it.
    void power_on_scans_at_once_data() {
        QTest::addColumn<QByteArray>("entry_file"); // empty: no file
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("look");
        QTest::addColumn<QString>("status");
        QTest::newRow("no entry file") << QByteArray() << "Vault empty"
                                       << "color:#22c55e;font-size:11px;"
                                       << "ok";
        QTest::newRow("untouched") << QByteArray("keep") << "Verified"
                                   << "color:#22c55e;font-size:11px;"
                                   << "ok";
        QTest::newRow("edited by hand")
            << QByteArray(R"([{"site": "x", "username": "u", "password": "p", "vault_id": "not_stored_yet", )"
                          R"("created": 1}])")
            << "Tamper detected!"
            << "color:#ef4444;font-size:11px;font-weight:700;"
            << "warn";
    }
    // The result is checked right after the switch, without waiting, so the first scan has to run
    // inside toggle_power and not at the timer's first timeout 3000 ms later.
    void power_on_scans_at_once() {
        QFETCH(QByteArray, entry_file);
        QFETCH(QString, text);
        QFETCH(QString, look);
        QFETCH(QString, status);
        Unlocked window;
        if (entry_file.isEmpty())
            QFile::remove(core::vault::VAULT_FILE());
        else if (entry_file != "keep")
            testing_support::put_raw_file(QStringLiteral("vault.json"), entry_file);

        Access::toggle_power(*window.dash);
        ui::ScanIndicator* dot = Access::scan_dot(*window.dash);
        QVERIFY(window.dash->power->active());
        QVERIFY(!dot->isHidden());
        QVERIFY(ui::WidgetTestAccess::spinning(*dot));
        QCOMPARE(ui::WidgetTestAccess::status(*dot), status);
        QCOMPARE(Access::scan_label(*window.dash)->text(), text);
        QCOMPARE(Access::scan_label(*window.dash)->styleSheet(), look);
        QVERIFY(Access::scan_timer(*window.dash)->isActive());
        QCOMPARE(Access::scan_timer(*window.dash)->interval(), 3000);

        // Switching off has to undo all of it: label and dot are hidden, the timer stops, and the
        // dot's status returns to idle instead of keeping the last result.
        Access::toggle_power(*window.dash);
        QVERIFY(!window.dash->power->active());
        QVERIFY(dot->isHidden());
        QVERIFY(Access::scan_label(*window.dash)->isHidden());
        QVERIFY(!ui::WidgetTestAccess::spinning(*dot));
        QCOMPARE(ui::WidgetTestAccess::status(*dot), QStringLiteral("idle"));
        QVERIFY(!Access::scan_timer(*window.dash)->isActive());
    }
};

QTEST_MAIN(TestUiIdleLock)
#include "test_ui_idle_lock.moc"
