/*
 * Checks the master password, the lockout after wrong attempts and the settings in config.json by
 * calling the vault functions and then looking at the files they leave behind. Each test starts
 * with a TestHome, so it works on a data folder of its own. The storage key is held in the process
 * instead: setting or verifying a password puts it there, and forget_storage_key() drops it, which
 * is how a test plays a restart. Results are compared with the raw bytes on disk as well as with
 * what the calls return. The lockout is timed with a FakeClock that the test moves by hand.
 */
#include "core/notes.h"
#include "core/store.h"
#include "core/vault.h"
#include "core/vault_settings.h"
#include "support/file_size_limit.h"
#include "support/store_files.h"
#include "support/test_home.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <climits>
#include <limits>

namespace vault = core::vault;

using testing_support::read_raw;
using testing_support::write_raw;

namespace {

// Parses the raw bytes instead of calling vault::_load_config(), so a test sees what is on disk
// and not what the code under test makes of it. Keys stay in file order, which the check of the
// first password's keys relies on.
core::Json config() {
    return core::json::parse(read_raw(vault::CONFIG_FILE()));
}

// A QCOMPARE that fails in here marks the test as failed but returns from this helper alone; the
// calling test goes on with its next line. The first failure reported is therefore the one to look
// at.
void expect(const vault::VerifyResult& result, bool ok, const QString& message, int seconds) {
    QCOMPARE(result.ok, ok);
    QCOMPARE(result.message, message);
    QCOMPARE(result.seconds, seconds);
}

// Five wrong passwords bring the lockout, so the first one leaves 4 and the fourth leaves 1. The
// fifth has a message of its own.
QString left_message(int left) {
    return QStringLiteral("Incorrect password. %1 attempt(s) left.").arg(left);
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills a table for the test of
// the same name, which then runs once per row and takes its values with QFETCH.
class TestCoreSettings : public QObject {
    Q_OBJECT
private slots:
    void first_password_writes_its_keys_in_order() {
        testing_support::TestHome home;
        QVERIFY(!vault::has_master_password());
        expect(vault::verify_master_password(QStringLiteral("x")), false,
               QStringLiteral("No master password set."), 0);
        // Asking for a password and verifying one where none is set are mere reads: neither may
        // create the data folder.
        QVERIFY(!QFileInfo::exists(home.data_dir()));

        vault::set_master_password(QStringLiteral(" pw "));
        QVERIFY(vault::has_master_password());
        QVERIFY(core::store::has_storage_key());
        const core::Json settings = config();
        // Collected into a list because the order counts too: an object that sorted its keys would
        // put failed_attempts first and fail here.
        std::vector<std::string> keys;
        for (auto it = settings.begin(); it != settings.end(); ++it)
            keys.push_back(it.key());
        QCOMPARE(keys,
                 (std::vector<std::string>{"password_hash", "salt", "failed_attempts", "lockout_until"}));
        const QString salt = core::json::text(settings, "salt");
        // 64 lower-case hex digits make a salt of 32 bytes. The hash is then worked out again from
        // this salt text and the password with its spaces, and must equal the stored one.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(salt).hasMatch());
        QCOMPARE(core::json::text(settings, "password_hash"),
                 vault::_hash_password(QStringLiteral(" pw "), salt));
        // A fixed input with its fixed result. The comparison above would still pass if
        // _hash_password changed, since both sides would change together; this one would not, and
        // such a change would stop existing config.json files from accepting their passwords.
        QCOMPARE(vault::_hash_password(QStringLiteral(" correct horse "), QStringLiteral("0f").repeated(32)),
                 QStringLiteral("9ce2cce26f091d7e69a401154e4567e1f4673fc7f049b39f5a1ad4d88c9c2935"));

        // Spaces are part of the password.
        vault::forget_storage_key();
        // The key was dropped just before, so finding it held at the end proves that a successful
        // verify puts it back, not just that set_master_password left it there.
        expect(vault::verify_master_password(QStringLiteral("pw")), false, left_message(4), 0);
        expect(vault::verify_master_password(QStringLiteral(" pw ")), true, QString(), 0);
        QVERIFY(core::store::has_storage_key());
    }

    // Runs into the lockout twice, to show that its end gives back all five attempts and that a
    // second lockout works like the first.
    void lockout_sequence_and_expiry() {
        testing_support::TestHome home;
        testing_support::FakeClock clock;
        vault::set_master_password(QStringLiteral("right"));
        for (int round = 0; round < 2; ++round) {
            for (int left = 4; left >= 1; --left)
                expect(vault::verify_master_password(QStringLiteral("wrong")), false, left_message(left), 0);
            expect(vault::verify_master_password(QStringLiteral("wrong")), false,
                   QStringLiteral("5 failed attempts. Locked for 30 seconds."), 30);
            // The fifth failure writes the counter back to 0 and puts the end of the lockout at
            // now + 30. From here on lockout_until alone refuses attempts, and it is what gives
            // the next round its fresh count.
            QCOMPARE(config().at("failed_attempts"), core::Json(0));
            QCOMPARE(config().at("lockout_until").get<double>(), clock.now() + 30.0);

            const QByteArray locked = read_raw(vault::CONFIG_FILE());
            // During a lockout even the right password is refused, and the answer must not tell it
            // from a wrong one.
            expect(vault::verify_master_password(QStringLiteral("right")), false,
                   QStringLiteral("Too many attempts. Try again in 30s."), 30);
            // 29.5 seconds remain and are told as 29: the fraction is cut off, not rounded. Steps
            // of 0.5 and 0.25 are exact in binary, so the clock reaches the end of the lockout
            // without a rounding error.
            clock.advance(0.5);
            expect(vault::verify_master_password(QStringLiteral("right")), false,
                   QStringLiteral("Too many attempts. Try again in 29s."), 29);
            // 0.5 + 29.25 = 29.75 seconds have passed, so 0.25 remain. That is told as 0 seconds
            // and still refused: a caller must go by ok, as seconds == 0 does not mean that the
            // lockout is over.
            clock.advance(29.25);
            expect(vault::verify_master_password(QStringLiteral("wrong")), false,
                   QStringLiteral("Too many attempts. Try again in 0s."), 0);
            // The three attempts made while locked wrote nothing: they neither count as failures
            // nor make the lockout longer.
            QCOMPARE(read_raw(vault::CONFIG_FILE()), locked);
            clock.advance(0.25); // the lockout has run out: counting starts again from 0
        }
        // The clock now stands exactly at lockout_until, which is already outside the lockout. The
        // success also clears the old end time to 0.
        vault::forget_storage_key();
        expect(vault::verify_master_password(QStringLiteral("right")), true, QString(), 0);
        QCOMPARE(config().at("lockout_until"), core::Json(0));
    }

    void counter_survives_a_restart_and_resets_on_success() {
        testing_support::TestHome home;
        vault::set_master_password(QStringLiteral("right"));
        for (int left = 4; left >= 2; --left)
            expect(vault::verify_master_password(QStringLiteral("wrong")), false, left_message(left), 0);
        // A restart keeps nothing but the files.
        vault::forget_storage_key();
        // Three failures are on disk, not just in memory; otherwise restarting the program would
        // give fresh attempts. The success below sets the count to 0, so the next wrong password
        // has 4 left again and not 1.
        QCOMPARE(config().at("failed_attempts"), core::Json(3));
        expect(vault::verify_master_password(QStringLiteral("right")), true, QString(), 0);
        QCOMPARE(config().at("failed_attempts"), core::Json(0));
        expect(vault::verify_master_password(QStringLiteral("wrong")), false, left_message(4), 0);
    }

    // Each row is a config.json that exists but cannot be used. An empty file belongs here too,
    // unlike a missing one, which stands for a first start and gives the defaults.
    void damaged_config_stops_every_operation_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("truncated") << QByteArray("{\"password_hash\": \"ab");
        QTest::newRow("array") << QByteArray("[]");
        QTest::newRow("text") << QByteArray("\"settings\"");
        QTest::newRow("empty") << QByteArray("");
        // A hash or salt of another type is no less damaged: read as absent, it would offer a new password.
        const QByteArray salt = "\"" + QByteArray(64, 'a') + "\"";
        // In this row and the next the other field holds good text, so the refusal can come from
        // the one wrong type alone.
        QTest::newRow("hash not text") << "{\"password_hash\": 12345, \"salt\": " + salt + "}";
        QTest::newRow("salt not text") << "{\"password_hash\": " + salt + ", \"salt\": [1]}";
        // The brackets are balanced, so this is well-formed JSON; what gets it refused is its
        // 10000 levels of nesting. It also shows that such input ends in a StoreError and not in
        // an exhausted stack.
        QTest::newRow("too deep") << "{\"theme\": " + QByteArray(10000, '[') + QByteArray(10000, ']') + "}";
    }

    // Getters must throw here rather than fall back to defaults, and setters must throw before
    // they write: saving a setting over a damaged file would destroy the hash and salt that might
    // still be rescued from it.
    void damaged_config_stops_every_operation() {
        testing_support::TestHome home;
        QFETCH(QByteArray, content);
        write_raw(vault::CONFIG_FILE(), content);
        QVERIFY_THROWS_EXCEPTION(core::StoreError, vault::_load_config());
        QVERIFY_THROWS_EXCEPTION(core::StoreError, vault::has_master_password());
        QVERIFY_THROWS_EXCEPTION(core::StoreError, vault::set_master_password(QStringLiteral("pw")));
        QVERIFY_THROWS_EXCEPTION(core::StoreError, vault::verify_master_password(QStringLiteral("pw")));
        QVERIFY_THROWS_EXCEPTION(core::StoreError, vault::get_theme());
        QVERIFY_THROWS_EXCEPTION(core::StoreError, vault::get_auto_lock_minutes());
        QVERIFY_THROWS_EXCEPTION(core::StoreError, vault::set_auto_lock_minutes(5));
        QVERIFY_THROWS_EXCEPTION(core::StoreError, vault::get_auto_clear_clipboard());
        // The content is compared after all the calls, so one that wrote before it threw would
        // show. No key may be held either, as no password was accepted or set.
        QCOMPARE(read_raw(vault::CONFIG_FILE()), content);
        QVERIFY(!core::store::has_storage_key());
        // Only the data folder's lock file beside it, which holds nothing.
        QCOMPARE(QDir(home.data_dir()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{".lock", "config.json"}));
        QCOMPARE(read_raw(home.data_file(".lock")), QByteArray());
    }

    void getters_defaults_and_unknown_keys_survive() {
        testing_support::TestHome home;
        // There is no config.json yet, so these are the defaults: dark theme, no auto-lock,
        // clipboard clearing on.
        QCOMPARE(vault::get_theme(), QStringLiteral("dark"));
        QCOMPARE(vault::get_auto_lock_minutes(), 0);
        QVERIFY(vault::get_auto_clear_clipboard());

        const char* nl = core::json::platform_line_end();
        write_raw(vault::CONFIG_FILE(),
                  "{\"theme\": \"blood\", \"window\": {\"x\": 1.5}, \"auto_clear_clipboard\": false}");
        // Saving one setting must carry over what it does not know: the window object stays where
        // it was, 1.5 keeps its form, and the new key goes to the end. The whole text is compared,
        // so the four-space indent and the platform's line ends are fixed as well.
        vault::set_auto_lock_minutes(5);
        QCOMPARE(read_raw(vault::CONFIG_FILE()), QByteArray("{") + nl + "    \"theme\": \"blood\"," + nl +
                                                     "    \"window\": {" + nl + "        \"x\": 1.5" + nl +
                                                     "    }," + nl + "    \"auto_clear_clipboard\": false," +
                                                     nl + "    \"auto_lock_minutes\": 5" + nl + "}");
        // Zero is stored as a value; the key is not removed, although a missing key would read as
        // 0 too.
        vault::set_auto_lock_minutes(0);
        QCOMPARE(config().at("auto_lock_minutes"), core::Json(0));
        QCOMPARE(vault::get_theme(), QStringLiteral("blood"));
        QVERIFY(!vault::get_auto_clear_clipboard());
    }

    // The enum travels through the table as an int and is cast back in the test. The key column
    // fixes the name under which each switch is stored, so renaming one would lose what users have
    // set.
    void switches_default_on_and_flip_in_their_own_key_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("key");
        QTest::newRow("clipboard") << int(vault::Switch::auto_clear_clipboard) << "auto_clear_clipboard";
        QTest::newRow("screen lock") << int(vault::Switch::lock_on_screen_lock) << "lock_on_screen_lock";
        QTest::newRow("sleep") << int(vault::Switch::lock_before_sleep) << "lock_before_sleep";
        QTest::newRow("updates") << int(vault::Switch::check_for_updates) << "check_for_updates";
    }
    void switches_default_on_and_flip_in_their_own_key() {
        QFETCH(int, which);
        QFETCH(QString, key);
        const auto the_switch = static_cast<vault::Switch>(which);
        testing_support::TestHome home;
        write_raw(vault::CONFIG_FILE(), "{\"window\": 3}");
        // The file has no key for the switch, which counts as on. The first toggle therefore has
        // to write false, and it returns the new state, not the former one.
        QVERIFY(vault::get_switch(the_switch));
        QCOMPARE(vault::toggle_switch(the_switch), false);
        // Only its own key is written, after the one this version does not know.
        QCOMPARE(config(), core::Json::parse("{\"window\": 3, \"" + key.toStdString() + "\": false}"));
        QVERIFY(!vault::get_switch(the_switch));
        // Flipping one switch must leave the others on. The loop expects the enumerators to run
        // from 0 without gaps and check_for_updates to be the last; one added after it needs a new
        // bound here and a row above.
        for (int other = 0; other <= int(vault::Switch::check_for_updates); ++other)
            QCOMPARE(vault::get_switch(static_cast<vault::Switch>(other)), other != which);
        QCOMPARE(vault::toggle_switch(the_switch), true);
        QVERIFY(vault::get_switch(the_switch));
    }

    // The theme is kept between readings; every change of the file must still show at once.
    void theme_follows_every_change_of_the_file() {
        testing_support::TestHome home;
        write_raw(vault::CONFIG_FILE(), "{\"theme\": \"blood\"}");
        QCOMPARE(vault::get_theme(), QStringLiteral("blood"));
        // The second call finds the file unchanged and must give the same answer from what was
        // kept.
        QCOMPARE(vault::get_theme(), QStringLiteral("blood"));
        write_raw(vault::CONFIG_FILE(), "{\"theme\": \"dark\"}"); // rewritten in place
        QCOMPARE(vault::get_theme(), QStringLiteral("dark"));
        // "blue" is as long as "dark", so the size cannot give the change away; write_file puts a
        // new file in place of the old one, and that has to be noticed.
        core::store::write_file(vault::CONFIG_FILE(), "{\"theme\": \"blue\"}"); // same size, new file
        QCOMPARE(vault::get_theme(), QStringLiteral("blue"));
        // With a theme still kept from before, a damaged file must throw rather than answer
        // "blue". Once the file is gone the answer is the default, again not the kept value.
        write_raw(vault::CONFIG_FILE(), "{\"theme\": ");
        QVERIFY_THROWS_EXCEPTION(core::StoreError, vault::get_theme());
        QVERIFY(QFile::remove(vault::CONFIG_FILE()));
        QCOMPARE(vault::get_theme(), QStringLiteral("dark"));
    }

    void hand_edited_values_of_another_type_count_as_absent() {
        testing_support::TestHome home;
        testing_support::FakeClock clock;
        vault::set_master_password(QStringLiteral("right"));
        core::Json settings = config();
        // A counter that is no number reads as 0, so the wrong password further down leaves 4, and
        // a lockout_until that is no number locks nothing. This is milder than for the hash and
        // salt, where a wrong type stops everything.
        settings["failed_attempts"] = "three";
        settings["lockout_until"] = "later";
        settings["theme"] = 7;
        settings["auto_lock_minutes"] = "5";
        settings["auto_clear_clipboard"] = "no";
        vault::_save_config(settings);
        QCOMPARE(vault::get_theme(), QStringLiteral("dark"));
        QCOMPARE(vault::get_auto_lock_minutes(), 0);
        QVERIFY(vault::get_auto_clear_clipboard());
        expect(vault::verify_master_password(QStringLiteral("wrong")), false, left_message(4), 0);

        settings = config();
        // The extremes of the right type. A lockout end of 1e300 is far more seconds than an int
        // can hold, so the time left is capped at INT_MAX instead of being converted out of range.
        settings["failed_attempts"] = std::numeric_limits<qint64>::max();
        settings["lockout_until"] = 1e300;
        vault::_save_config(settings);
        expect(vault::verify_master_password(QStringLiteral("right")), false,
               QStringLiteral("Too many attempts. Try again in %1s.").arg(INT_MAX), INT_MAX);
        // This settings object still holds the largest qint64 as its counter. One more failure
        // must lead to the lockout; adding 1 to that value would overflow.
        settings["lockout_until"] = 0;
        vault::_save_config(settings);
        expect(vault::verify_master_password(QStringLiteral("wrong")), false,
               QStringLiteral("5 failed attempts. Locked for 30 seconds."), 30);
    }

    void wipe_all_leaves_notes_and_logs() {
        testing_support::TestHome home;
        vault::set_master_password(QStringLiteral("pw"));
        const QStringList wiped{"vault.json", "deleted.json", "vaultgroups.json", "config.json",
                                "history.json"};
        const QStringList kept{"notes.json", "audit.jsonl", "audit.json", ".lock"};
        // config.json is skipped because set_master_password has already written it, and .lock
        // because it has to come from the code under test.
        for (const QString& name : wiped + kept)
            if (name != QLatin1String("config.json") && name != QLatin1String(".lock"))
                write_raw(home.data_file(name), "[]");
        vault::wipe_all();
        QStringList left = QDir(home.data_dir()).entryList(QDir::Files | QDir::Hidden);
        left.sort();
        QStringList expected = kept;
        expected.sort();
        // The full list is compared, hidden files included, so a wiped file left over, a kept one
        // lost or a stray temporary file would each fail. Both lists are sorted the same way
        // because only their content matters.
        QCOMPARE(left, expected);
        QVERIFY(!vault::has_master_password());
        vault::wipe_all(); // nothing left to delete is no error
    }

    // Sets up one file of each kind a password change can meet: sealed with the old key, still
    // plain text, and sealed with a key nobody here holds.
    void password_change_reseals_what_the_old_key_opens() {
        testing_support::TestHome home;
        vault::set_master_password(QStringLiteral("old"));
        const core::crypto::Key old_key = core::store::storage_key();
        core::store::write_sealed(vault::VAULT_FILE(), core::Json::parse("[{\"site\": \"a\"}]"), 4);
        // The line end at the close is there on purpose: the change must seal the bytes as they
        // are, and parsing and writing them anew would lose it.
        write_raw(vault::HISTORY_FILE(), "[{\"password\": \"legacy\", \"created\": 1}]\r\n");
        core::crypto::Key stranger;
        stranger.bytes.fill(7);
        const QByteArray foreign_notes = core::crypto::seal(stranger, "[]", "notes.json");
        write_raw(core::notes::NOTES_FILE(), foreign_notes);
        const QByteArray vault_text = core::store::open_sealed_text(vault::VAULT_FILE(), old_key);

        vault::set_master_password(QStringLiteral("new"));
        const core::crypto::Key new_key = core::store::storage_key();
        // A new password brings a new key. The vault must open with it to the same text as before
        // and no longer with the old one, or the old password would still give access to it.
        QVERIFY(new_key.bytes != old_key.bytes);
        QCOMPARE(core::store::open_sealed_text(vault::VAULT_FILE(), new_key), vault_text);
        QVERIFY_THROWS_EXCEPTION(core::StoreError,
                                 core::store::open_sealed_text(vault::VAULT_FILE(), old_key));
        QVERIFY(read_raw(vault::HISTORY_FILE()).startsWith("QVS\x01"));
        QCOMPARE(core::store::open_sealed_text(vault::HISTORY_FILE(), new_key),
                 QByteArray("[{\"password\": \"legacy\", \"created\": 1}]\r\n"));
        // What the old key cannot open is left byte for byte as it was, and it does not stop the
        // change of the other files.
        QCOMPARE(read_raw(core::notes::NOTES_FILE()), foreign_notes);
    }

    // Without the present key the sealed files could never be re-sealed: a new salt over them is
    // refused until the wipe, which removes config.json (notes.json may stay behind).
    void no_new_password_over_sealed_files_without_their_key() {
        testing_support::TestHome home;
        vault::set_master_password(QStringLiteral("old"));
        core::store::write_sealed(vault::VAULT_FILE(), core::Json::array(), 4);
        core::store::write_sealed(core::notes::NOTES_FILE(), core::Json::array(), 2);
        vault::forget_storage_key();
        core::Json settings = config();
        // With the hash blanked, has_master_password() says no, and the program would offer to set
        // a first password. The sealed files are then the one sign that a key already exists.
        settings["password_hash"] = ""; // no password as far as the login can tell
        vault::_save_config(settings);
        QVERIFY(!vault::has_master_password());
        const QByteArray config_before = read_raw(vault::CONFIG_FILE());
        const QByteArray vault_before = read_raw(vault::VAULT_FILE());
        QVERIFY_THROWS_EXCEPTION(core::StoreError, vault::set_master_password(QStringLiteral("new")));
        // The refusal has to come before anything is written: a new salt in config.json would make
        // the old key impossible to derive again.
        QCOMPARE(read_raw(vault::CONFIG_FILE()), config_before);
        QCOMPARE(read_raw(vault::VAULT_FILE()), vault_before);
        QVERIFY(!core::store::has_storage_key());

        // The wipe leaves notes.json behind, still sealed with the old key, yet the new password
        // is accepted: without config.json the old salt is gone, and there is nothing more to
        // protect.
        vault::wipe_all();
        vault::set_master_password(QStringLiteral("new"));
        QVERIFY(vault::has_master_password());
    }

    // A successful unlock with nothing to reset writes nothing, so a read-only folder opens. Tests
    // may run as root, which a read-only mode does not stop: the files' stamps prove it either way.
    void unlock_writes_config_only_when_a_counter_changes() {
        testing_support::TestHome home;
        vault::set_master_password(QStringLiteral("right"));
        { const vault::Vault store; }
        vault::forget_storage_key();
        // A Vault was built and dropped before this, so whatever its construction creates is
        // already there when the stamps are taken. Hidden files are not listed, which leaves .lock
        // out of the comparison.
        QStringList names = QDir(home.data_dir()).entryList(QDir::Files);
        const auto stamps = [&] {
            std::vector<std::optional<core::store::FileStamp>> all;
            for (const QString& name : names)
                all.push_back(core::store::file_stamp(home.data_file(name)));
            return all;
        };
        const auto before = stamps();
        // Without the write bit no file can be created or replaced in the folder, so an unlock
        // that saves config.json regardless would fail here for an ordinary user.
        QVERIFY(QFile::setPermissions(home.data_dir(), QFile::ReadOwner | QFile::ExeOwner));
        expect(vault::verify_master_password(QStringLiteral("right")), true, QString(), 0);
        { const vault::Vault store; } // what the main window does as it opens
        QVERIFY(vault::check_integrity());
        QVERIFY(
            QFile::setPermissions(home.data_dir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QCOMPARE(stamps(), before);

        // The counterpart: a wrong password does change the counter, so it is written, and the
        // next success has a 1 to reset to 0.
        vault::forget_storage_key();
        expect(vault::verify_master_password(QStringLiteral("wrong")), false, left_message(4), 0);
        expect(vault::verify_master_password(QStringLiteral("right")), true, QString(), 0);
        QCOMPARE(config().at("failed_attempts"), core::Json(0));
    }

    void failed_password_change_puts_everything_back() {
        testing_support::TestHome home;
        vault::set_master_password(QStringLiteral("old"));
        const core::crypto::Key old_key = core::store::storage_key();
        // The 8192 characters make vault.json too big for the limit below while config.json stays
        // under it, so the change fails part of the way through and has something to undo.
        core::store::write_sealed(vault::VAULT_FILE(), core::Json::array({std::string(8192, 'x')}), 4);
        const QByteArray old_config = read_raw(vault::CONFIG_FILE());
        const QByteArray old_vault = read_raw(vault::VAULT_FILE());
        {
            const testing_support::FileSizeLimit limit(4096); // config.json fits, vault.json does not
            QVERIFY_THROWS_EXCEPTION(core::StoreError, vault::set_master_password(QStringLiteral("new")));
        }
        QCOMPARE(read_raw(vault::CONFIG_FILE()), old_config);
        QCOMPARE(read_raw(vault::VAULT_FILE()), old_vault);
        // The held key has to go back along with the files. If the new one stayed, the next save
        // would seal a file with a key that the restored config.json cannot produce.
        QVERIFY(core::store::storage_key().bytes == old_key.bytes);
        vault::forget_storage_key();
        expect(vault::verify_master_password(QStringLiteral("old")), true, QString(), 0);
        QCOMPARE(core::store::read_sealed(vault::VAULT_FILE()).size(), std::size_t{1});
    }
};

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestCoreSettings)
#include "test_core_settings.moc"
