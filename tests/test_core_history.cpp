/*
 * Checks the password history kept in history.json: order and cap when adding, clearing, and a
 * file sealed with another key. Each test makes a TestHome before it holds a key, because the
 * calls that follow work on that home's file with that key. The file is sealed, so the tests read
 * it through load_history() and look at the raw bytes only to see what was written.
 */
#include "core/vault.h"
#include "support/store_files.h"
#include "support/test_home.h"

#include <QtTest>

using core::Json;
using namespace core::vault;

namespace {
QStringList passwords(const Json& history) {
    QStringList list;
    for (const auto& item : history)
        list << core::json::text(item, "password");
    return list;
}
} // namespace

class TestCoreHistory : public QObject {
    Q_OBJECT
private slots:
    void adding_keeps_newest_first_data() {
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("expected");
        QStringList eleven;
        for (int i = 1; i <= 11; ++i)
            eleven << QStringLiteral("pw%1").arg(i);
        QStringList last_ten_newest_first;
        for (int i = 11; i >= 2; --i)
            last_ten_newest_first << QStringLiteral("pw%1").arg(i);
        QTest::newRow("eleven capped at ten") << eleven << last_ten_newest_first;
        // A password equal to the newest one adds no record, while the next row shows that a
        // repeat from further back does.
        QTest::newRow("same twice") << QStringList{"a", "a"} << QStringList{"a"};
        QTest::newRow("older repeat added again") << QStringList{"a", "b", "a"} << QStringList{"a", "b", "a"};
        QTest::newRow("exact comparison") << QStringList{"a", "a ", "A"} << QStringList{"A", "a ", "a"};
    }
    void adding_keeps_newest_first() {
        QFETCH(QStringList, added);
        QFETCH(QStringList, expected);
        testing_support::TestHome home;
        testing_support::FakeClock clock(1766260000.0);
        testing_support::hold_test_key();
        for (const QString& password : added) {
            add_to_history(password);
            clock.advance(1);
        }
        const Json history = load_history();
        QCOMPARE(passwords(history), expected);
        // The clock moves one second per add, so the oldest record's time tells which add made it:
        // eleven adds push out pw1 at 1766260000 and leave pw2 at 1766260001 last. For "same
        // twice" it stays 1766260000, so a repeat doesn't renew the time.
        QCOMPARE(history.back()["created"], Json(1766260000 + (added.size() > MAX_HISTORY ? 1 : 0)));
        // "created" would sort before "password", so this holds only while objects keep their keys
        // in insertion order.
        QCOMPARE(history.front().begin().key(), std::string("password"));
        QVERIFY(!testing_support::raw_file("history.json").startsWith('['));
    }

    void clear_then_add_again() {
        testing_support::TestHome home;
        testing_support::hold_test_key();
        clear_history(); // nothing there yet
        add_to_history("one");
        add_to_history("two");
        clear_history();
        QVERIFY(!QFileInfo::exists(home.data_file("history.json")));
        QVERIFY(load_history().empty());
        add_to_history("three");
        QCOMPARE(passwords(load_history()), QStringList{"three"});
    }

    void unopenable_history_is_an_error() {
        testing_support::TestHome home;
        testing_support::hold_test_key(1);
        add_to_history("one");
        const QByteArray sealed = testing_support::raw_file("history.json");
        testing_support::hold_test_key(2);
        QVERIFY_THROWS_EXCEPTION(core::StoreError, load_history());
        // If a failed read were taken for an empty history, this add would overwrite records that
        // key 1 still opens.
        QVERIFY_THROWS_EXCEPTION(core::StoreError, add_to_history("two"));
        QCOMPARE(testing_support::raw_file("history.json"), sealed);
    }
};

QTEST_GUILESS_MAIN(TestCoreHistory)
#include "test_core_history.moc"
