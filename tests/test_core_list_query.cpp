// Grouping by vault and search, as the desktop list and the phone both show them.
#include "core/list_query.h"

#include <QtTest>

using core::Json;
namespace query = core::list_query;

namespace {

// The id "work" stands at index 1 and again at index 3, so the rows can show what a repeated id
// does. The expected lists go by position in this array, not by id.
const Json GROUPS =
    Json::parse(R"([{"id": "not_stored_yet"}, {"id": "work"}, {"id": "home"}, {"id": "work"}])");

// site, user name, vault (null: none stored)
const Json ENTRIES = Json::parse(R"([
    {"site": "GitHub", "username": "Octo", "vault_id": "work"},
    {"site": "bank.example", "username": "me"},
    {"site": "café.example", "username": "ÉLISE", "vault_id": "gone"},
    {"site": "mail", "username": "octocat@example.org", "vault_id": "work"},
    {"site": "router", "username": "admin", "vault_id": "not_stored_yet"}
])");

} // namespace

class TestCoreListQuery : public QObject {
    Q_OBJECT
private slots:
    void groups_and_searches_data() {
        QTest::addColumn<QString>("query");
        // One inner list for each element of GROUPS, holding indexes into ENTRIES. With "work"
        // twice, {0, 3} is expected at index 1 and an empty list at index 3.
        QTest::addColumn<QList<QList<int>>>("members"); // by vault of GROUPS
        // Indexes of entries whose stored vault id is in no group, as entry 2 with "gone".
        QTest::addColumn<QList<int>>("elsewhere");
        // No vault stored means the default vault; a repeated vault id keeps its first vault.
        QTest::newRow("everything") << "" << QList<QList<int>>{{1, 4}, {0, 3}, {}, {}} << QList<int>{2};
        QTest::newRow("site or user name, any case")
            << "octo" << QList<QList<int>>{{}, {0, 3}, {}, {}} << QList<int>{};
        // The query is lower case and the stored name upper case, so the match needs case folding
        // of É as well.
        QTest::newRow("beyond ASCII") << "élise" << QList<QList<int>>{{}, {}, {}, {}} << QList<int>{2};
        QTest::newRow("no match") << "zzz" << QList<QList<int>>{{}, {}, {}, {}} << QList<int>{};
    }
    void groups_and_searches() {
        QFETCH(QString, query);
        QFETCH(QList<QList<int>>, members);
        QFETCH(QList<int>, elsewhere);
        const query::Grouping grouping = query::group_entries(ENTRIES, GROUPS, query);
        // Checked first because the loop indexes grouping.members by the expected size; a failed
        // QCOMPARE returns from the test here.
        QCOMPARE(grouping.members.size(), std::size_t(members.size()));
        for (int i = 0; i < members.size(); ++i)
            QCOMPARE(
                QList<int>(grouping.members[std::size_t(i)].begin(), grouping.members[std::size_t(i)].end()),
                members[i]);
        QCOMPARE(QList<int>(grouping.elsewhere.begin(), grouping.elsewhere.end()), elsewhere);
    }

    void the_reserved_vault_shows_only_with_entries() {
        // The second argument is the number of entries. With 0 the "not_stored_yet" vault is
        // hidden, while the empty "home" vault below still shows.
        QVERIFY(!query::shows_vault(GROUPS[0], 0));
        QVERIFY(query::shows_vault(GROUPS[0], 1));
        QVERIFY(query::shows_vault(GROUPS[2], 0));
    }
};

QTEST_MAIN(TestCoreListQuery)
#include "test_core_list_query.moc"
