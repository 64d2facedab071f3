/*
 * Checks that JSON text is written in exact, repeatable layouts and that unreadable text is
 * reported as a StoreError. The layout test is driven by a vector file: each case is parsed once,
 * dumped in four forms and compared byte for byte, and its canonical form is also hashed. The
 * other tests build small values by hand to pin down key order, line ends, refusals and the
 * conversion between QString and UTF-8 members.
 */
#include "core/crypto.h"
#include "core/json.h"
#include "core/store_error.h"
#include "support/test_home.h"

#include <QtTest>

namespace {
// Both sides of a QCOMPARE must have the same type, so the writers' std::string output is turned
// into a QByteArray.
QByteArray bytes(const std::string& text) {
    return QByteArray::fromStdString(text);
}
} // namespace

class TestCoreJson : public QObject {
    Q_OBJECT
private slots:
    void layout_matches_vectors_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("indent4");
        QTest::addColumn<QByteArray>("indent2");
        QTest::addColumn<QByteArray>("oneline");
        QTest::addColumn<QByteArray>("canonical");
        QTest::addColumn<QString>("canonical_sha256");
        const core::Json cases = core::json::parse(testing_support::read_vector("json_layout.json"));
        // Guards against a shortened vector file, which would otherwise quietly leave the layout
        // test with fewer rows.
        QVERIFY(cases.size() >= 9);
        for (const auto& item : cases) {
            // A missing key or a member that is not a string throws here, so a faulty vector
            // cannot turn into an empty expectation.
            const auto field = [&](const char* key) { return bytes(item.at(key).get<std::string>()); };
            QTest::newRow(item.at("name").get<std::string>().c_str())
                << field("input") << field("indent4") << field("indent2") << field("oneline")
                << field("canonical") << QString::fromLatin1(field("canonical_sha256"));
        }
    }

    void layout_matches_vectors() {
        testing_support::TestHome home;
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, indent4);
        QFETCH(QByteArray, indent2);
        QFETCH(QByteArray, oneline);
        QFETCH(QByteArray, canonical);
        QFETCH(QString, canonical_sha256);
        const core::Json value = core::json::parse(input);
        QCOMPARE(bytes(core::json::dump_indented(value, 4, "\n")), indent4);
        QCOMPARE(bytes(core::json::dump_indented(value, 2, "\n")), indent2);
        QCOMPARE(bytes(core::json::dump_oneline(value)), oneline);
        QCOMPARE(bytes(core::json::dump_canonical(value)), canonical);
        // The hash is taken over the expected text; the comparison just above has already shown
        // that the writer produces those same bytes.
        QCOMPARE(core::crypto::sha256_hex(canonical), canonical_sha256);
        // What the writer wrote reads back as the same document.
        QCOMPARE(bytes(core::json::dump_oneline(core::json::parse(indent4))), oneline);
    }

    void key_order_survives_a_new_member() {
        testing_support::TestHome home;
        // The keys are deliberately out of alphabetical order: a sorting container would put
        // "alpha" first, and "mid" between the two instead of at the end.
        core::Json value = core::json::parse("{\"zeta\": 1, \"alpha\": 2}");
        value["mid"] = 3;
        QCOMPARE(bytes(core::json::dump_oneline(value)),
                 QByteArray("{\"zeta\": 1, \"alpha\": 2, \"mid\": 3}"));
    }

    void platform_line_end_is_used_and_readers_take_crlf() {
        testing_support::TestHome home;
        // The input is indented by 4 and the output by 2, so the expected text can only come from
        // the writer's own layout, not from the source text being kept.
        const core::Json value = core::json::parse("{\r\n    \"a\": [\r\n        1\r\n    ]\r\n}");
        QCOMPARE(bytes(core::json::dump_indented(value, 2, "\r\n")),
                 QByteArray("{\r\n  \"a\": [\r\n    1\r\n  ]\r\n}"));
        // Without a third argument the writer uses platform_line_end(), so the expectation is
        // built from that call and holds on each platform.
        QVERIFY(bytes(core::json::dump_indented(value, 2))
                    .startsWith(QByteArray("{") + core::json::platform_line_end() + "  \"a\": ["));
    }

    void bad_text_is_a_store_error_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("truncated") << QByteArray("[{\"a\": 1");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("garbage") << QByteArray("not json");
        // A complete value followed by more text is refused too; the reader must reach the end of
        // the input.
        QTest::newRow("trailing") << QByteArray("[] x");
    }

    void bad_text_is_a_store_error() {
        testing_support::TestHome home;
        QFETCH(QByteArray, text);
        QVERIFY_THROWS_EXCEPTION(core::StoreError, core::json::parse(text, QStringLiteral("x.json")));
    }

    void qstring_round_trip_and_text_member() {
        testing_support::TestHome home;
        const QString site = QStringLiteral("caf\u00e9 \U0001F511");
        const core::Json value{{"site", core::json::to_utf8(site)}, {"count", 3}};
        QCOMPARE(core::json::text(value, "site"), site);
        // "count" exists but holds a number; text() gives the fallback for it just as for a
        // missing key, rather than converting 3 to "3" or throwing.
        QCOMPARE(core::json::text(value, "count", QStringLiteral("?")), QStringLiteral("?"));
        QCOMPARE(core::json::text(value, "missing", QStringLiteral("?")), QStringLiteral("?"));
        QCOMPARE(bytes(core::json::dump_oneline(value)),
                 QByteArray("{\"site\": \"caf\\u00e9 \\ud83d\\udd11\", \"count\": 3}"));
    }
};

QTEST_GUILESS_MAIN(TestCoreJson)
#include "test_core_json.moc"
