/*
 * Exercises the list of vaults kept in vaultgroups.json: the reserved vault not_stored_yet,
 * creating, updating and deleting vaults, and a damaged file. Tests put raw bytes into the store
 * or call the group functions, then compare both the returned list and the file. Deleting a vault
 * also reaches into the entry file, the deletion records and the integrity check, so that test
 * needs a key and a Vault as well.
 */
#include "core/deletions.h"
#include "core/vault.h"
#include "support/store_files.h"
#include "support/test_home.h"

#include <QtTest>

using core::Json;
using namespace core::vault;
using testing_support::put_raw_file;
using testing_support::raw_file;

namespace {
// Keeps the list's order, which the tests compare along with the ids.
QStringList ids_of(const Json& groups) {
    QStringList ids;
    for (const auto& group : groups)
        ids << core::json::text(group, "id");
    return ids;
}

// Holds neither the reserved vault nor any "changed" key, so a test can see when either one is
// added.
const QByteArray TWO_VAULTS =
    R"([{"id": "aaaa", "name": "Work", "description": "", "avatar": "x", "created": 1},
                                  {"id": "bbbb", "name": "Home", "description": "", "avatar": "y", "created": 2}])";
} // namespace

class TestCoreGroups : public QObject {
    Q_OBJECT
private slots:
    void reserved_vault_is_guaranteed_first_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<bool>("rewritten");
        // Empty bytes mean that no file is put in place at all.
        QTest::newRow("fresh directory") << QByteArray() << QStringList{"not_stored_yet"} << true;
        QTest::newRow("removed by hand")
            << TWO_VAULTS << QStringList{"not_stored_yet", "aaaa", "bbbb"} << true;
        // A reserved vault further down the list is left where it is, with the name it was given,
        // and the file is not written.
        QTest::newRow("present elsewhere")
            << QByteArray(R"([{"id": "aaaa"}, {"id": "not_stored_yet", "name": "Mine"}])")
            << QStringList{"aaaa", "not_stored_yet"} << false;
    }
    void reserved_vault_is_guaranteed_first() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, ids);
        QFETCH(bool, rewritten);
        testing_support::TestHome home;
        // The half second shows that times are stored as whole seconds: 1766260000.5 becomes
        // 1766260000.
        testing_support::FakeClock clock(1766260000.5);
        if (!file.isEmpty())
            put_raw_file("vaultgroups.json", file);

        // This read may write: when the reserved vault is missing it is put in front and the list
        // is saved.
        const Json groups = get_all_groups();
        QCOMPARE(ids_of(groups), ids);
        QCOMPARE(raw_file("vaultgroups.json") != file, rewritten);
        // What the caller gets is also what the file holds, whether or not it was rewritten.
        QCOMPARE(core::json::parse(raw_file("vaultgroups.json")), groups);
        if (rewritten) {
            QCOMPARE(groups[0], (Json{{"id", "not_stored_yet"},
                                      {"name", "Not Stored Yet"},
                                      {"description", "Passwords not yet assigned to a vault"},
                                      {"avatar", "\xF0\x9F\x93\xA6"},
                                      {"created", 1766260000},
                                      {"changed", 1766260000}}));
            QVERIFY(raw_file("vaultgroups.json").contains(R"("avatar": "\ud83d\udce6")"));
        }
    }

    void create_group_trims_and_appends() {
        testing_support::TestHome home;
        testing_support::FakeClock clock(1766260042.0);
        // Spaces, tabs and line breaks are cut from both ends, while the space inside "team
        // things" stays.
        const Json group = create_group("  Work \t", "\n team things  ");
        QCOMPARE(core::json::text(group, "name"), QStringLiteral("Work"));
        QCOMPARE(core::json::text(group, "description"), QStringLiteral("team things"));
        QCOMPARE(core::json::text(group, "avatar"), DEFAULT_GROUP_AVATAR);
        QCOMPARE(group["created"], Json(1766260042));
        QCOMPARE(group["changed"], Json(1766260042));
        QVERIFY(QRegularExpression("^[0-9a-f]{16}$").match(core::json::text(group, "id")).hasMatch());
        // A name may be used twice. The lookup by id below has to return this vault and not the
        // first "Work", from which its avatar tells it apart.
        const Json second = create_group("Work", {}, DEFAULT_AVATARS().at(1));
        QCOMPARE(ids_of(get_all_groups()), (QStringList{"not_stored_yet", core::json::text(group, "id"),
                                                        core::json::text(second, "id")}));
        QCOMPARE(get_group_by_id(core::json::text(second, "id")).value(), second);
        QVERIFY(!get_group_by_id("nope").has_value());
    }

    void update_group_changes_only_given_fields() {
        testing_support::TestHome home;
        testing_support::FakeClock clock(1766260077.0);
        put_raw_file("vaultgroups.json", TWO_VAULTS);
        // A field passed as nullopt keeps its stored value; only the avatar is given here.
        update_group("bbbb", std::nullopt, std::nullopt, QStringLiteral("z"));
        update_group("aaaa", QStringLiteral("  Office "), QStringLiteral(" desk "));
        // Reads the stored list as it is. get_all_groups would put the reserved vault in front and
        // shift both indexes by one.
        const Json groups = _load_groups();
        QCOMPARE(groups[0]["name"], Json("Office"));
        QCOMPARE(groups[0]["description"], Json("desk"));
        QCOMPARE(groups[0]["avatar"], Json("x"));
        // Compares the whole vault: "created" keeps its 2, and "changed" is added although the
        // file had none.
        QCOMPARE(groups[1], (Json{{"id", "bbbb"},
                                  {"name", "Home"},
                                  {"description", ""},
                                  {"avatar", "z"},
                                  {"created", 2},
                                  {"changed", 1766260077}}));
    }

    void update_group_unknown_id_on_missing_file_writes_empty_list() {
        testing_support::TestHome home;
        // An id that matches nothing is no error, and the list is saved all the same, without the
        // reserved vault being added.
        update_group("nope", QStringLiteral("x"));
        QCOMPARE(raw_file("vaultgroups.json"), QByteArray("[]"));
    }

    void delete_group_moves_entries_and_keeps_indexes() {
        testing_support::TestHome home;
        testing_support::hold_test_key();
        const QString work = core::json::text(create_group("Work"), "id");
        const QString home_id = core::json::text(create_group("Home"), "id");
        const Vault vault;
        // The entry of the other vault stands between those of the deleted one, so a change in the
        // order would show.
        vault.save_entry("a.com", "u", "p", work);
        vault.save_entry("b.com", "u", "p", home_id);
        vault.save_entry("c.com", "u", "p", work);
        vault.save_entry("d.com", "u", "p", work);

        delete_group(work);
        QCOMPARE(ids_of(get_all_groups()), (QStringList{"not_stored_yet", home_id}));
        // The entries of the deleted vault are not lost but pass to the reserved one, in their old
        // order.
        const auto moved = vault.load_by_group(DEFAULT_VAULT_ID);
        QCOMPARE(moved.size(), std::size_t(3));
        const char* expected_sites[] = {"a.com", "c.com", "d.com"};
        for (std::size_t i = 0; i < moved.size(); ++i)
            QCOMPARE(moved[i]["site"], Json(expected_sites[i]));
        // The entries keep their places, and the vault's deletion is recorded.
        QCOMPARE(vault.load()[1]["vault_id"], Json(home_id.toStdString()));
        const Json records = core::deletions::load();
        // Just one record: moving the three entries does not count as deleting them.
        QCOMPARE(records.size(), std::size_t(1));
        QCOMPARE(records[0]["kind"], Json("vault"));
        QCOMPARE(records[0]["id"], Json(work.toStdString()));
        // Moving entries rewrites the entry file, so the stored digest has to follow.
        QVERIFY(check_integrity());
    }

    void delete_reserved_group_writes_nothing() {
        testing_support::TestHome home;
        delete_group(DEFAULT_VAULT_ID);
        // The refusal comes before anything touches the disk; not even the data folder is created.
        QVERIFY(!QFileInfo::exists(home.data_dir()));

        testing_support::hold_test_key();
        const Vault vault;
        vault.save_entry("a.com", "u", "p");
        // Taken after the save, so that any later byte comes from the delete call.
        const QByteArray groups = raw_file("vaultgroups.json");
        const QByteArray entries = raw_file("vault.json");
        const QByteArray config = raw_file("config.json");
        delete_group(DEFAULT_VAULT_ID);
        QCOMPARE(raw_file("vaultgroups.json"), groups);
        QCOMPARE(raw_file("vault.json"), entries);
        QCOMPARE(raw_file("config.json"), config);
    }

    void damaged_groups_file_is_an_error_everywhere() {
        testing_support::TestHome home;
        testing_support::hold_test_key();
        // Cut off in the middle of a key, so it cannot be parsed.
        const QByteArray damaged = "[{\"id\": \"aaaa\", \"na";
        put_raw_file("vaultgroups.json", damaged);
        QVERIFY_THROWS_EXCEPTION(core::StoreError, get_all_groups());
        // Creating and updating must fail at reading. Taking the damaged file for an empty list
        // would overwrite it, and the vaults still legible in it would be gone.
        QVERIFY_THROWS_EXCEPTION(core::StoreError, create_group("x"));
        QVERIFY_THROWS_EXCEPTION(core::StoreError, update_group("aaaa", QStringLiteral("x")));
        // Constructing a Vault reads the list too, and fails before an entry file is made.
        QVERIFY_THROWS_EXCEPTION(core::StoreError, Vault());
        QCOMPARE(raw_file("vaultgroups.json"), damaged);
        QVERIFY(!QFileInfo::exists(home.data_file("vault.json")));

        // Well-formed JSON is not enough: an object where the list belongs is refused as well.
        put_raw_file("vaultgroups.json", R"({"id": "aaaa"})");
        QVERIFY_THROWS_EXCEPTION(core::StoreError, get_all_groups());
    }

    void default_avatars_in_order() {
        // The order matters to callers that pick by position, as the create test does with at(1).
        const QStringList& avatars = DEFAULT_AVATARS();
        QCOMPARE(avatars.size(), 12);
        QCOMPARE(avatars.first(), QStringLiteral("\U0001F511"));
        // This avatar is two code points; the trailing U+FE0F belongs to it and must not be lost.
        QCOMPARE(avatars.at(1), QStringLiteral("\U0001F6E1\uFE0F"));
        QCOMPARE(avatars.at(9), QStringLiteral("\u2B50"));
        QCOMPARE(avatars.last(), QStringLiteral("\U0001F3AF"));
    }
};

QTEST_GUILESS_MAIN(TestCoreGroups)
#include "test_core_groups.moc"
