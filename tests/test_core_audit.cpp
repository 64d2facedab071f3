/*
 * Checks two separate audit trails by the exact bytes they leave on disk and by what their loaders
 * return. The core::audit log appends one JSON object per line, oldest first, and loads newest
 * first; the core::vault trail is a single indented JSON array already stored newest first. Both
 * are held to 500 records, and both must survive damaged content, which the tests plant with
 * write_raw. Each test creates a TestHome before it touches a trail, and a FakeClock where the
 * timestamps are compared.
 */
#include "core/audit.h"
#include "core/store.h"
#include "core/vault_audit.h"
#include "core/vault_settings.h"
#include "support/store_files.h"
#include "support/test_home.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using testing_support::read_raw;
using testing_support::write_raw;

namespace {

QList<QByteArray> lines_of(const QString& path) {
    // A file that ends in a line end splits into one extra empty piece, which is dropped so that
    // the list size equals the number of records. An empty file therefore gives an empty list.
    QList<QByteArray> lines = read_raw(path).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

class TestCoreAudit : public QObject {
    Q_OBJECT
private slots:
    void log_writes_one_line_records() {
        testing_support::TestHome home;
        // The .75 shows that the stored timestamp is cut to whole seconds, not rounded: both
        // records carry 1766260000.
        testing_support::FakeClock clock(1766260000.75);
        // Nothing has been logged yet, so a log file that does not exist has to load as an empty
        // array.
        QCOMPARE(core::audit::load(), core::Json::array());
        core::audit::log(QStringLiteral("generate"), QStringLiteral("length=20"));
        core::audit::log(QStringLiteral("note_saved"), QStringLiteral("caf\u00e9"));
        const QByteArray nl = core::json::platform_line_end();
        QCOMPARE(read_raw(core::audit::AUDIT_FILE()),
                 "{\"ts\": 1766260000, \"action\": \"generate\", \"detail\": \"length=20\"}" + nl +
                     "{\"ts\": 1766260000, \"action\": \"note_saved\", \"detail\": \"caf\\u00e9\"}" + nl);
        const core::Json records = core::audit::load();
        QCOMPARE(records.size(), std::size_t{2});
        QCOMPARE(core::json::text(records[0], "action"), QStringLiteral("note_saved"));

        core::audit::clear();
        QVERIFY(!QFile::exists(core::audit::AUDIT_FILE()));
        // Clearing again with the file already gone must do no harm, and the next log call has to
        // create the file anew.
        core::audit::clear();
        core::audit::log(QStringLiteral("copy"));
        QCOMPARE(lines_of(core::audit::AUDIT_FILE()),
                 QList<QByteArray>{"{\"ts\": 1766260000, \"action\": \"copy\", \"detail\": \"\"}"});
    }

    void a_record_after_a_cut_line_starts_a_line_of_its_own() {
        testing_support::TestHome home;
        testing_support::FakeClock clock(1766260000.0);
        // The second record stops in mid-word with no line end. Appending straight after it would
        // glue the new record to the fragment and lose both; instead only the fragment is lost,
        // leaving two records.
        write_raw(core::audit::AUDIT_FILE(),
                  "{\"ts\": 1, \"action\": \"copy\", \"detail\": \"\"}\n{\"ts\": 2, \"act");
        core::audit::log(QStringLiteral("generate"));
        const core::Json records = core::audit::load();
        QCOMPARE(records.size(), std::size_t{2});
        QCOMPARE(core::json::text(records[0], "action"), QStringLiteral("generate"));
        QCOMPARE(core::json::text(records[1], "action"), QStringLiteral("copy"));
    }

    void bad_lines_are_skipped() {
        testing_support::TestHome home;
        // In order: a good record with a CRLF ending, a cut record, a blank line, valid JSON that
        // is not an object, and a good record padded with spaces and lacking a line end. Only the
        // first and last count.
        write_raw(core::audit::AUDIT_FILE(),
                  "{\"ts\": 1, \"action\": \"copy\", \"detail\": \"\"}\r\n"
                  "{\"ts\": 2, \"action\": \"cop\n"
                  "   \n"
                  "[1, 2]\n"
                  "  {\"ts\": 3, \"action\": \"generate\", \"detail\": \"length=8\"}  ");
        const core::Json records = core::audit::load();
        QCOMPARE(records.size(), std::size_t{2});
        QCOMPARE(records[0].at("ts"), core::Json(3));
        QCOMPARE(records[1].at("ts"), core::Json(1));
    }

    void log_keeps_the_newest_500_in_order() {
        testing_support::TestHome home;
        testing_support::FakeClock clock(1000.0);
        // Timestamps run from 1000 to 1500, one per record, so the 501st record pushes out exactly
        // the one with ts 1000 and length=0.
        for (int i = 0; i < 501; ++i) {
            core::audit::log(QStringLiteral("generate"), QStringLiteral("length=%1").arg(i));
            clock.advance(1.0);
        }
        const QList<QByteArray> lines = lines_of(core::audit::AUDIT_FILE());
        QCOMPARE(lines.size(), 500);
        QVERIFY(lines.first().startsWith("{\"ts\": 1001, "));
        QVERIFY(lines.last().startsWith("{\"ts\": 1500, "));
        const core::Json records = core::audit::load();
        QCOMPARE(records.size(), std::size_t{500});
        // Loading reverses the file: index 0 is the last record written, i = 500, and index 499 is
        // the oldest survivor, i = 1.
        QCOMPARE(core::json::text(records[0], "detail"), QStringLiteral("length=500"));
        QCOMPARE(core::json::text(records[499], "detail"), QStringLiteral("length=1"));
    }

    void store_trail_is_newest_first_and_capped() {
        testing_support::TestHome home;
        testing_support::FakeClock clock(1766260000.0);
        core::vault::add_audit(QStringLiteral("DELETE"), QStringLiteral("?"));
        core::vault::add_audit(QStringLiteral("SAVE"), QStringLiteral("a \u2192 vault:not_stored_yet"));
        const QByteArray nl = core::json::platform_line_end();
        QCOMPARE(read_raw(core::vault::AUDIT_FILE()),
                 "[" + nl + "  {" + nl + "    \"action\": \"SAVE\"," + nl +
                     "    \"detail\": \"a \\u2192 vault:not_stored_yet\"," + nl + "    \"ts\": 1766260000" +
                     nl + "  }," + nl + "  {" + nl + "    \"action\": \"DELETE\"," + nl +
                     "    \"detail\": \"?\"," + nl + "    \"ts\": 1766260000" + nl + "  }" + nl + "]");

        // The trail is filled to its limit directly, with detail 0 at the front and 499 at the
        // back. Adding MOVE at the front must then drop the back one, so detail 498 ends up at
        // index 499.
        core::Json full = core::Json::array();
        for (int i = 0; i < 500; ++i)
            full.push_back(core::Json{{"action", "EDIT"}, {"detail", std::to_string(i)}, {"ts", i}});
        core::store::write_json_file(core::vault::AUDIT_FILE(), full, 2);
        core::vault::add_audit(QStringLiteral("MOVE"));
        const core::Json trail = core::vault::_load_audit();
        QCOMPARE(trail.size(), std::size_t{500});
        QCOMPARE(core::json::text(trail[0], "action"), QStringLiteral("MOVE"));
        QCOMPARE(core::json::text(trail[499], "detail"), QStringLiteral("498"));
    }

    void damaged_store_trail_starts_afresh_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("half an array") << QByteArray("[{\"action\": \"SAVE\", \"det");
        QTest::newRow("object") << QByteArray("{}");
        // The brackets balance, so this is well-formed JSON and depth alone is the reason to
        // reject it.
        QTest::newRow("nested too deep") << QByteArray(1000, '[') + QByteArray(1000, ']');
    }

    void damaged_store_trail_starts_afresh() {
        testing_support::TestHome home;
        QFETCH(QByteArray, content);
        write_raw(core::vault::AUDIT_FILE(), content);
        QCOMPARE(core::vault::_load_audit(), core::Json::array());
        core::vault::add_audit(QStringLiteral("SAVE"), QStringLiteral("x"));
        // Parsed from the raw file, not through _load_audit, so that the damaged content is shown
        // to be replaced on disk and not merely ignored on loading.
        const core::Json trail = core::json::parse(read_raw(core::vault::AUDIT_FILE()));
        QCOMPARE(trail.size(), std::size_t{1});
        QCOMPARE(core::json::text(trail[0], "detail"), QStringLiteral("x"));
    }
};

QTEST_GUILESS_MAIN(TestCoreAudit)
#include "test_core_audit.moc"
