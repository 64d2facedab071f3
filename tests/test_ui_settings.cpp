#include "core/vault_settings.h"
#include "support/e2e_steps.h"
#include "support/store_files.h"
#include "support/test_home.h"
#include "ui/kit/settings.h"

#include <QSignalSpy>
#include <QtTest>

using core::vault::Switch;
using testing_support::put_raw_file;
using testing_support::raw_file;

namespace {

// What another writer (a second window, a sync tool) does: the file replaced by a safe write.
void write_elsewhere(const char* key, const core::Json& value) {
    core::Json settings = core::vault::_load_config();
    settings[key] = value;
    core::vault::_save_config(settings);
}

constexpr int PICKUP_MS = 2000;

} // namespace

class TestUiSettings : public QObject {
    Q_OBJECT
private slots:
    void read_once_with_the_defaults() {
        testing_support::TestHome home;
        put_raw_file(QStringLiteral("config.json"),
                     R"({"theme": "blood", "auto_lock_minutes": 5, "lock_before_sleep": false})");
        ui::Settings& settings = ui::settings();
        settings.load();
        QCOMPARE(settings.theme(), QStringLiteral("blood"));
        QVERIFY(settings.blood());
        QCOMPARE(settings.auto_lock_minutes(), 5);
        QVERIFY(!settings.on(Switch::lock_before_sleep));
        for (const Switch which :
             {Switch::auto_clear_clipboard, Switch::lock_on_screen_lock, Switch::check_for_updates})
            QVERIFY(settings.on(which));
        QVERIFY(settings.read_error().isEmpty());

        // Asking again reads nothing.
        const std::size_t reads = core::vault::config_reads();
        for (int look = 0; look < 100; ++look)
            QCOMPARE(ui::settings().auto_lock_minutes(), 5);
        QCOMPARE(core::vault::config_reads(), reads);
    }

    // Changes from outside arrive by the watch on the file and its folder: a safe write that
    // replaces the file, again (the watch on the new file is set anew), and an edit in place.
    void a_change_made_outside_is_picked_up() {
        testing_support::TestHome home;
        core::vault::set_auto_lock_minutes(1);
        ui::Settings& settings = ui::settings();
        settings.load();
        QSignalSpy changed(&settings, &ui::Settings::changed);

        write_elsewhere("auto_lock_minutes", 10);
        QTRY_COMPARE_WITH_TIMEOUT(settings.auto_lock_minutes(), 10, PICKUP_MS);
        QCOMPARE(changed.count(), 1);

        write_elsewhere("theme", "blood");
        QTRY_COMPARE_WITH_TIMEOUT(settings.theme(), QStringLiteral("blood"), PICKUP_MS);
        QCOMPARE(changed.count(), 2);

        put_raw_file(QStringLiteral("config.json"), R"({"theme": "dark", "auto_clear_clipboard": false})");
        QTRY_VERIFY_WITH_TIMEOUT(!settings.on(Switch::auto_clear_clipboard), PICKUP_MS);
        QCOMPARE(settings.theme(), QStringLiteral("dark"));
        QCOMPARE(settings.auto_lock_minutes(), 0);
        QCOMPARE(changed.count(), 3);

        // A write that changes nothing the windows use (the digest, say) announces nothing.
        write_elsewhere("vault_integrity_hash", std::string(64, 'a'));
        const std::size_t reads = core::vault::config_reads();
        settings.reread_if_changed(); // as the watcher will
        QCOMPARE(core::vault::config_reads(), reads + 1);
        QCOMPARE(changed.count(), 3);
    }

    // A damaged file keeps what was read last, is told once, and is read again once it is mended.
    void an_unreadable_file_keeps_the_last_values_and_is_told_once() {
        testing_support::TestHome home;
        core::vault::set_auto_lock_minutes(5);
        ui::Settings& settings = ui::settings();
        settings.load();
        {
            testing_support::StderrCapture errors;
            put_raw_file(QStringLiteral("config.json"), "{ not json");
            QTRY_VERIFY_WITH_TIMEOUT(!settings.read_error().isEmpty(), PICKUP_MS);
            settings.load();
            settings.reread_if_changed();
            QCOMPARE(settings.auto_lock_minutes(), 5);
            QCOMPARE(errors.text().count("QuillVane: "), 1);
        }
        put_raw_file(QStringLiteral("config.json"), R"({"auto_lock_minutes": 30})");
        QTRY_COMPARE_WITH_TIMEOUT(settings.auto_lock_minutes(), 30, PICKUP_MS);
        QVERIFY(settings.read_error().isEmpty());
    }

    // A write changes its own key only, on the file as it stands: keys it does not know keep their
    // value and place, and what another writer put there meanwhile (the digest, the lockout) stays.
    void a_write_keeps_what_others_wrote() {
        testing_support::TestHome home;
        put_raw_file(QStringLiteral("config.json"),
                     R"({"window": {"x": 1.5}, "auto_clear_clipboard": true})");
        ui::Settings& settings = ui::settings();
        settings.load();
        // Another window writes after this one has read, before its own write.
        write_elsewhere("vault_integrity_hash", std::string(64, 'b'));
        write_elsewhere("failed_attempts", 3);
        write_elsewhere("lockout_until", 1766260030.5);

        QSignalSpy changed(&settings, &ui::Settings::changed);
        settings.set_auto_lock_minutes(10);
        QCOMPARE(settings.toggle(Switch::auto_clear_clipboard), false);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(settings.auto_lock_minutes(), 10);
        QVERIFY(!settings.on(Switch::auto_clear_clipboard));

        const QByteArray nl = QByteArrayLiteral("\n");
        QCOMPARE(raw_file(QStringLiteral("config.json")),
                 "{" + nl + "    \"window\": {" + nl + "        \"x\": 1.5" + nl + "    }," + nl +
                     "    \"auto_clear_clipboard\": false," + nl + "    \"vault_integrity_hash\": \"" +
                     QByteArray(64, 'b') + "\"," + nl + "    \"failed_attempts\": 3," + nl +
                     "    \"lockout_until\": 1766260030.5," + nl + "    \"auto_lock_minutes\": 10" + nl +
                     "}");

        // A write that fails changes nothing held and announces nothing.
        put_raw_file(QStringLiteral("config.json"), "{ not json");
        QVERIFY_THROWS_EXCEPTION(core::StoreError, settings.set_auto_lock_minutes(1));
        QCOMPARE(settings.auto_lock_minutes(), 10);
        QCOMPARE(changed.count(), 2);
    }

    // Another data folder (a test's fresh home) is read anew, not served from the last one.
    void a_new_data_folder_is_read_anew() {
        {
            testing_support::TestHome home;
            core::vault::set_auto_lock_minutes(5);
            ui::settings().load();
            QCOMPARE(ui::settings().auto_lock_minutes(), 5);
        }
        testing_support::TestHome other;
        QCOMPARE(ui::settings().auto_lock_minutes(), 0);
        core::vault::set_auto_lock_minutes(30);
        QTRY_COMPARE_WITH_TIMEOUT(ui::settings().auto_lock_minutes(), 30, PICKUP_MS);
    }
};

QTEST_MAIN(TestUiSettings)
#include "test_ui_settings.moc"
