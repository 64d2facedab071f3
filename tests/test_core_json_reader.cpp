/*
 * Holds the JSON reader against nlohmann's own parser, used as the reference. Each text goes
 * through both; they must agree on whether it is acceptable and, if so, on the resulting value
 * down to key order and float bits. Fixed cases and randomly damaged documents feed this
 * comparison. Inputs where the reader is stricter on purpose, namely NUL bytes and deep nesting,
 * are tested separately without the reference, and the writers are held to the same depth limit.
 */
#include "core/json.h"
#include "core/json_reader.h"
#include "core/store_error.h"

#include <QtTest>
#include <cstring>
#include <random>

using core::Json;

namespace {
// Same type at every depth, same keys in the same order, same values (floats bit for bit).
bool same(const Json& a, const Json& b) {
    // Equal sizes are checked first because the loops below walk b in step with a and test only
    // a's end. The type check matters because nlohmann's == treats the integer 1 and the float 1.0
    // as equal.
    if (a.type() != b.type() || a.size() != b.size())
        return false;
    if (a.is_object()) {
        // Members are compared by position, so the same keys in another order count as a
        // difference.
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
            if (i.key() != j.key() || !same(i.value(), j.value()))
                return false;
        return true;
    }
    if (a.is_array()) {
        for (std::size_t k = 0; k < a.size(); ++k)
            if (!same(a[k], b[k]))
                return false;
        return true;
    }
    // Comparing the bytes tells -0.0 from 0.0, which == on doubles would call equal.
    if (a.is_number_float()) {
        const double x = a.get<double>();
        const double y = b.get<double>();
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    return a == b;
}

// The reader takes a begin and end pointer, so the length comes from the string's size and not
// from a terminating NUL.
std::optional<Json> read(const std::string& text) {
    return core::json::read(text.data(), text.data() + text.size());
}

// The reference reading; nlohmann stops at a NUL byte, which we refuse, so none is fed here.
std::optional<Json> reference(const std::string& text) {
    // Json::exception is the base of both the syntax errors and the out-of-range error for numbers
    // such as 1e400, so either becomes an empty result.
    try {
        return Json::parse(text);
    } catch (const Json::exception&) {
        return std::nullopt;
    }
}

// If both refuse, !mine ends the check; the values are dereferenced only when both are present,
// which the first comparison ensures.
bool agrees(const std::string& text) {
    const auto mine = read(text);
    const auto theirs = reference(text);
    return mine.has_value() == theirs.has_value() && (!mine || same(*mine, *theirs));
}

const std::string ENTRIES =
    R"([{"site": "github.com", "username": "me@example.org", "password": "p@ss\u0022w\\rd/",
    "vault_id": "not_stored_yet", "created": 1766260000}, {"x": [1.5, -2, 1e-05, null, true, false],
    "\u00e9": "\ud83d\udce6", "n": -0.0, "big": 18446744073709551615, "huge": 18446744073709551616}])";
} // namespace

class TestCoreJsonReader : public QObject {
    Q_OBJECT
private slots:
    void agrees_with_reference_reader_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("valid");
        // The expected verdict is written down for each text, so a mistake shared by both readers
        // would still show. Near the number limits, 1e400 overflows a double and is refused, while
        // 1e-400 underflows and is accepted. Lone surrogate escapes and ill-formed UTF-8 are
        // refused.
        const std::pair<const char*, bool> cases[] = {
            {"[]", true},
            {" {} ", true},
            {"\xEF\xBB\xBF[1]", true},
            {"\xEF\xBB[1]", false},
            {"", false},
            {" ", false},
            {"[1,]", false},
            {"[1 2]", false},
            {R"({"a":1,})", false},
            {R"({"a" 1})", false},
            {"{1:2}", false},
            {R"({"a":1,"b":2,"a":3})", true},
            {"01", false},
            {"-0", true},
            {"-0.0", true},
            {"1.", false},
            {".5", false},
            {"+1", false},
            {"1e", false},
            {"1E-2", true},
            {"0.5E+05", true},
            {"1e400", false},
            {"-1e400", false},
            {"1e-400", true},
            {"5e-324", true},
            {"18446744073709551616", true},
            {"-9223372036854775808", true},
            {"-9223372036854775809", true},
            {"1e-99999999999999999999", true},
            {R"("\ud83d\udce6")", true},
            {R"("\ud83d")", false},
            {R"("\udce6")", false},
            {R"("\u00E9\u0000")", true},
            {R"("\x")", false},
            {"\"a\tb\"", false},
            {"\"\x7f\"", true},
            {"\"\xc3\xa9\"", true},
            {"\"\xc0\xaf\"", false},
            {"\"\xed\xa0\x80\"", false},
            {"\"\xf4\x90\x80\x80\"", false},
            {"\"\xe0\x80\xaf\"", false},
            {"\"\xf0\x9f\x93\"", false},
            {"tru", false},
            {"null x", false},
            {"[\"a\\", false},
            {"[\"\\u12", false},
            {R"({"a":})", false},
            {ENTRIES.c_str(), true},
        };
        for (const auto& [text, valid] : cases)
            QTest::newRow(text) << QByteArray(text) << valid;
    }
    void agrees_with_reference_reader() {
        QFETCH(QByteArray, text);
        QFETCH(bool, valid);
        const std::string input = text.toStdString();
        QCOMPARE(read(input).has_value(), valid);
        QVERIFY(agrees(input));
    }

    void agrees_on_damaged_documents() {
        // The fixed seed gives the same sequence of edits on each run, so a failure can be
        // repeated.
        std::mt19937 random(7);
        const char alphabet[] = "[]{}\",:\\ue0123456789.-+tfnl \t\n\r\xc3\xa9\xf0\x9f\xed\x80";
        for (int round = 0; round < 20000; ++round) {
            std::string text = ENTRIES;
            for (unsigned edit = 0, edits = 1 + random() % 4; edit < edits; ++edit) {
                const std::size_t pos = random() % text.size();
                // sizeof counts the terminating NUL of the array; subtracting 1 keeps it from
                // being picked, since the reference cannot be fed NUL bytes.
                const char c = alphabet[random() % (sizeof alphabet - 1)];
                switch (random() % 3) {
                case 0:
                    // Four edits remove at most 12 bytes, far fewer than ENTRIES holds, so the
                    // text never becomes empty and the modulo by its size stays valid. Near the
                    // end, erase removes just what is left.
                    text.erase(pos, 1 + random() % 3);
                    break;
                case 1:
                    text.insert(pos, 1, c);
                    break;
                default:
                    text[pos] = c;
                }
            }
            if (!agrees(text))
                QFAIL(text.c_str());
        }
    }

    // The explicit length 8 counts "[1]", the NUL and "junk"; without it the QByteArray would end
    // at the NUL and hold the valid text "[1]".
    void refusals_are_store_errors() {
        // A NUL byte does not end the text, and a number no double holds is damage, not a crash.
        QVERIFY_THROWS_EXCEPTION(core::StoreError, core::json::parse(QByteArray("[1]\0junk", 8)));
        QVERIFY_THROWS_EXCEPTION(core::StoreError, core::json::parse("[1e400]"));
    }

    void nesting_is_bounded() {
        // The innermost object adds a level of its own: nested(2) is [[{"a": 1}]] with depth 3. So
        // MAX_DEPTH - 1 brackets just fit and MAX_DEPTH brackets are one level too many.
        const auto nested = [](std::size_t levels) {
            return std::string(levels, '[') + "{\"a\": 1}" + std::string(levels, ']');
        };
        const auto depth_of = [&](std::size_t levels) { return core::json::depth(*read(nested(levels))); };
        QCOMPARE(depth_of(core::json::MAX_DEPTH - 1), core::json::MAX_DEPTH);
        // Breadth must not count as depth: 100000 sibling arrays inside one array are still only
        // two levels, and the number inside adds none.
        core::Json::array_t wide(100000, core::Json::array({1}));
        QCOMPARE(core::json::depth(core::Json(std::move(wide))), std::size_t{2});

        // Starting from none shows that the reader itself set the reason.
        core::json::Refusal refusal = core::json::Refusal::none;
        const std::string too_deep = nested(core::json::MAX_DEPTH);
        QVERIFY(!core::json::read(too_deep.data(), too_deep.data() + too_deep.size(), &refusal));
        QCOMPARE(refusal, core::json::Refusal::too_deep);
        // Far deeper than any stack could follow, whole or cut short: refused without a crash.
        QVERIFY(!read(std::string(400000, '[') + std::string(400000, ']')).has_value());
        QVERIFY(!read(std::string(400000, '[')).has_value());
        try {
            core::json::parse(QByteArray::fromStdString(too_deep), QStringLiteral("vault.json"));
            QFAIL("accepted");
        } catch (const core::StoreError& error) {
            // The limit is spelled out as 64 here, so this text has to follow if MAX_DEPTH
            // changes.
            QCOMPARE(error.message(), QStringLiteral("vault.json is nested more than 64 levels deep."));
        }
    }

    void writers_refuse_what_no_reader_would_take() {
        // The bare number has no depth of its own, so after the loop the value is exactly
        // MAX_DEPTH levels deep and must still survive a write and a read.
        core::Json value = 1;
        for (std::size_t level = 0; level < core::json::MAX_DEPTH; ++level)
            value = core::Json::array({std::move(value)});
        QCOMPARE(core::json::parse(QByteArray::fromStdString(core::json::dump_oneline(value))), value);
        // One enclosing object brings the depth to MAX_DEPTH + 1, and each of the three writers
        // must throw instead of producing text that could not be read back.
        value = core::Json::object({{"deeper", std::move(value)}});
        QVERIFY_THROWS_EXCEPTION(core::StoreError, core::json::dump_indented(value, 4));
        QVERIFY_THROWS_EXCEPTION(core::StoreError, core::json::dump_oneline(value));
        QVERIFY_THROWS_EXCEPTION(core::StoreError, core::json::dump_canonical(value));
    }
};

QTEST_GUILESS_MAIN(TestCoreJsonReader)
#include "test_core_json_reader.moc"
