// Every reader of every store file bounds its input: nesting past the fixed depth and files past
// the size limit are refused the way that reader refuses damage, and nothing is rewritten.
#include "core/audit.h"
#include "core/notes.h"
#include "core/store.h"
#include "core/vault.h"
#include "support/store_files.h"
#include "support/test_home.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <functional>

namespace vault = core::vault;

namespace {

// nested(2) gives "[[]]": the text is well-formed JSON whose depth equals levels, so depth is the
// one thing a reader can object to.
QByteArray nested(int levels) {
    return QByteArray(levels, '[') + QByteArray(levels, ']');
}

// Content past each bound: nesting one level too deep, and a sparse file one byte too large.
enum class Bound { depth, size };

// Callers create the TestHome first, then put the file, then read it.
void put(const QString& name, Bound bound) {
    const QString path = core::store::data_file(name);
    if (bound == Bound::depth) {
        testing_support::put_raw_file(name, nested(int(core::json::MAX_DEPTH) + 1));
        return;
    }
    testing_support::put_raw_file(name, "[");
    // Growing the one-byte file gives MAX_FILE_BYTES + 1 bytes, the smallest size that must be
    // refused, without building that much content in memory.
    QVERIFY(QFile::resize(path, core::store::MAX_FILE_BYTES + 1));
}

// Where a reader ends with a store error, the message names the file; where it reads damage as
// empty, it gives the empty list.
void expect_refusal(const std::function<core::Json()>& read, const QString& name, bool read_as_empty) {
    if (read_as_empty) {
        QCOMPARE(read(), core::Json::array());
        return;
    }
    // Only a StoreError counts as a refusal here. An exception of another type is not caught and
    // leaves this helper.
    try {
        read();
        QFAIL("read past its bound");
    } catch (const core::StoreError& error) {
        QVERIFY2(error.message().startsWith(name), qPrintable(error.message()));
    }
}

} // namespace

class TestCoreInputBounds : public QObject {
    Q_OBJECT
private slots:
    // The bound travels as an int because that is a type QTest columns already know; the test
    // casts it back to Bound.
    void every_reader_refuses_past_its_bounds_data() {
        QTest::addColumn<int>("bound");
        QTest::newRow("too deep") << int(Bound::depth);
        QTest::newRow("too large") << int(Bound::size);
    }
    void every_reader_refuses_past_its_bounds() {
        QFETCH(int, bound);
        // One row ties a file to the call that reads it and to how that call refuses:
        // read_as_empty is true where the result is an empty list and false where a StoreError is
        // thrown.
        struct Reader {
            QString file;
            std::function<core::Json()> read;
            bool read_as_empty;
        };
        const Reader readers[] = {
            {"config.json", [] { return vault::_load_config(); }, false},
            {"vaultgroups.json", [] { return vault::get_all_groups(); }, false},
            {"vault.json", [] { return vault::Vault().load(); }, false},
            {"history.json", [] { return vault::load_history(); }, false},
            {"notes.json", [] { return core::notes::get_notes(); }, true},
            {"audit.json", [] { return vault::_load_audit(); }, true},
            {"audit.jsonl", [] { return core::audit::load(); }, true},
        };
        for (const Reader& reader : readers) {
            testing_support::TestHome home;
            testing_support::hold_test_key();
            put(reader.file, Bound(bound));
            // The stamp is taken after the bad file is put and before the read, so a difference
            // afterwards comes from the reader.
            const auto stamp = core::store::file_stamp(home.data_file(reader.file));
            expect_refusal(reader.read, reader.file, reader.read_as_empty);
            QCOMPARE(core::store::file_stamp(home.data_file(reader.file)), stamp);
        }
    }

    // The log is read line by line: the sound first line must survive, so the expected size is 1,
    // not 0 as when the whole file is refused.
    void deep_line_of_the_log_is_skipped_like_a_damaged_one() {
        testing_support::TestHome home;
        testing_support::put_raw_file("audit.jsonl", "{\"ts\": 1, \"action\": \"copy\", \"detail\": \"\"}\n" +
                                                         nested(100000) + "\n");
        QCOMPARE(core::audit::load().size(), std::size_t{1});
    }

    void deep_settings_value_stops_the_unlock_without_a_rewrite() {
        testing_support::TestHome home;
        vault::set_master_password(QStringLiteral("pw"));
        // Setting the password comes first because it creates the config edited below; the key is
        // then dropped so that the final check can tell whether the failed unlock left one held.
        vault::forget_storage_key();
        QByteArray config = testing_support::raw_file("config.json");
        // Position 1 is just after the opening brace, and the trailing comma joins the new member
        // to those already there, so the config stays well-formed apart from its depth.
        config.insert(1, "\"window\": " + nested(50000) + ", ");
        testing_support::put_raw_file("config.json", config);
        // The password is the right one, so the exception comes from the config and not from a
        // mismatch.
        QVERIFY_THROWS_EXCEPTION(core::StoreError, vault::verify_master_password(QStringLiteral("pw")));
        QCOMPARE(testing_support::raw_file("config.json"), config);
        QVERIFY(!core::store::has_storage_key());
    }

    // Counterpart of the refusal tests: values exactly at each bound must still be read, which
    // catches a limit that is off by one.
    void reading_at_the_limits_succeeds() {
        testing_support::TestHome home;
        testing_support::put_raw_file("vaultgroups.json", nested(int(core::json::MAX_DEPTH)));
        const QString path = core::store::data_file("vaultgroups.json");
        QCOMPARE(core::json::depth(core::store::read_json_file(path)), core::json::MAX_DEPTH);
        // Two brackets and MAX_FILE_BYTES - 2 spaces make exactly MAX_FILE_BYTES; the spaces are
        // JSON whitespace, so the value is an empty array.
        QByteArray padded = "[" + QByteArray(core::store::MAX_FILE_BYTES - 2, ' ') + "]";
        testing_support::put_raw_file("vaultgroups.json", padded);
        padded.clear();
        QCOMPARE(core::store::read_json_file(path), core::Json::array());
    }
};

QTEST_GUILESS_MAIN(TestCoreInputBounds)
#include "test_core_input_bounds.moc"
