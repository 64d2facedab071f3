/*
 * Checks the entry store from its first empty file through saving, editing, moving, deleting,
 * migrating and reading damaged files. Most tests set up a home, hold a test key, build a Vault
 * and act through it, then look at the results in the entry file, the digest in the config, the
 * audit trail and the list of deletions. Some place bytes in vault.json by hand to stand for an
 * older file, another program's change or damage. Whether the file counts as unchanged is decided
 * by check_integrity, which compares it with the stored digest.
 */
#include "core/deletions.h"
#include "core/entry_ids.h"
#include "core/store.h"
#include "core/vault.h"
#include "support/store_files.h"
#include "support/test_home.h"

#include <QtTest>
#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>

using core::Json;
using namespace core::vault;
using testing_support::put_raw_file;
using testing_support::raw_file;

namespace {
// The digest is kept in the config, apart from the entry file it describes, so tests can change
// either one alone.
QString stored_digest() {
    return core::json::text(_load_config(), "vault_integrity_hash");
}

// The newest record of the store's own trail, as "ACTION|detail".
QString last_audit() {
    const Json trail = _load_audit();
    if (trail.empty())
        return {};
    return core::json::text(trail[0], "action") + '|' + core::json::text(trail[0], "detail");
}

// The middle entry names no vault and so falls into the reserved one, while its neighbours have
// vaults of their own. Tests rely on this order, with b.com at index 1.
void save_three(const Vault& vault) {
    vault.save_entry("a.com", "ann", "pa", "work");
    vault.save_entry("b.com", "bob", "pb");
    vault.save_entry("c.com", "cy", "pc", "home");
}

// Site names in stored order, so one comparison covers which entries are left and how they are
// arranged.
QStringList sites(const Json& entries) {
    QStringList list;
    for (const auto& entry : entries)
        list << core::json::text(entry, "site");
    return list;
}
} // namespace

// Tests that use the store create their TestHome before anything else, so each one, and each row
// of a table, starts from an empty store.
class TestCoreEntries : public QObject {
    Q_OBJECT
private slots:
    void fresh_store_holds_empty_sealed_list() {
        testing_support::TestHome home;
        testing_support::hold_test_key();
        const Vault vault;
        // Building the Vault is enough to create the files; nothing has been saved at this point.
        QVERIFY(QFileInfo::exists(home.data_file("vaultgroups.json")));
        QCOMPARE(testing_support::sealed_text("vault.json"), QByteArray("[]"));
        // The raw file must not be the plain text: a JSON list would begin with a bracket, a
        // sealed container does not.
        QVERIFY(!raw_file("vault.json").startsWith('['));
        QCOMPARE(stored_digest(), core::crypto::sha256_hex("[]"));
        QVERIFY(vault.load().empty());
        QVERIFY(check_integrity());
    }

    // The check keeps the digest of an entry file it has read while the file stays that one. A
    // rewrite in place that keeps the file's size and its modification time is still caught.
    void a_kept_digest_still_catches_a_rewrite_in_place() {
        testing_support::TestHome home;
        testing_support::hold_test_key();
        const Vault vault;
        vault.save_entry(QStringLiteral("kept.com"), QStringLiteral("u"), QStringLiteral("p1"));
        const QString path = home.data_file("vault.json");
        // A minute on: the file has settled, so its digest is kept.
        testing_support::FakeClock clock(static_cast<double>(QDateTime::currentSecsSinceEpoch()) + 60.0);
        // The first check reads the file and can keep its digest; the second can then use the kept
        // one. Both have to pass before the file is changed.
        QVERIFY(check_integrity());
        QVERIFY(check_integrity());

        Json entries = vault.load();
        // The new password is as long as the old one, so the sealed file keeps its size. The
        // comparison of sizes below confirms that.
        entries[0]["password"] = "p2";
        const QByteArray tampered = core::store::seal_json(path, entries, 4);
        QCOMPARE(tampered.size(), raw_file("vault.json").size());
        const QByteArray name = QFile::encodeName(path);
        struct stat before {};
        QCOMPARE(::stat(name.constData(), &before), 0);
        put_raw_file("vault.json", tampered);
        // utimensat sets the access and modification times to the nanosecond. It cannot set the
        // inode's change time, which moves on with the rewrite.
        const timespec times[2] = {before.st_atim, before.st_mtim};
        QCOMPARE(::utimensat(AT_FDCWD, name.constData(), times, 0), 0);
        struct stat after {};
        QCOMPARE(::stat(name.constData(), &after), 0);
        // These two comparisons test the setup: if the time or size had moved, the last check
        // could pass without showing what it is meant to show.
        QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        QCOMPARE(after.st_size, before.st_size);
        QVERIFY(!check_integrity());
    }

    // The cases come from a shared vector file, so a new case there becomes a row here without a
    // change to this code.
    void digest_matches_canonical_vectors_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("digest");
        const Json cases = core::json::parse(testing_support::read_vector("json_layout.json"));
        for (const auto& c : cases)
            QTest::newRow(c["name"].get<std::string>().c_str())
                << QByteArray::fromStdString(c["input"].get<std::string>())
                << core::json::text(c, "canonical_sha256");
    }
    void digest_matches_canonical_vectors() {
        QFETCH(QByteArray, input);
        QFETCH(QString, digest);
        // The input is parsed before it is hashed, so the digest covers the parsed value and not
        // the spacing of the text.
        QCOMPARE(_vault_hash(core::json::parse(input)), digest);
    }

    void save_appends_in_key_order_and_records() {
        testing_support::TestHome home;
        testing_support::hold_test_key();
        // The fraction is there on purpose: 1766260001.9 must be stored as 1766260001, cut off and
        // not rounded up.
        testing_support::FakeClock clock(1766260001.9);
        const Vault vault;
        save_three(vault);
        const Json entries = vault.load();
        QCOMPARE(sites(entries), (QStringList{"a.com", "b.com", "c.com"}));
        const std::string id = entries[1].value("id", "");
        QVERIFY(core::vault::entry_ids::is_id(entries[1]["id"]));
        // Comparing dumped text also checks the order of the keys, which comparing values could
        // miss. The id is not known beforehand, so it is copied from the entry into the expected
        // text.
        QCOMPARE(entries[1].dump(), Json::parse(R"({"site": "b.com", "username": "bob", "password": "pb",
                                                     "vault_id": "not_stored_yet", "created": 1766260001,
                                                     "id": ")" +
                                                id + R"("})")
                                        .dump());
        QVERIFY(entries[0]["id"] != entries[1]["id"] && entries[1]["id"] != entries[2]["id"]);
        // The audit trail has its newest record first, so this is the third save and not the
        // first.
        QCOMPARE(last_audit(), QStringLiteral("SAVE|c.com \u2192 vault:home"));
        QCOMPARE(_load_audit().size(), std::size_t(3));
        QCOMPARE(stored_digest(), _vault_hash(entries));
        QCOMPARE(sites(vault.load_by_group("work")), QStringList{"a.com"});
    }

    // The row shows b.com; meanwhile the file changes underneath. The action reaches b.com or
    // nothing, never whatever now stands where b.com stood.
    void actions_by_id_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QStringList>("expected_sites");
        QTest::addColumn<QString>("audit");
        // Outcomes are held as plain integers, a type the test table can store and print without
        // being told about the enum.
        const int done = int(EntryOutcome::done), gone = int(EntryOutcome::gone),
                  changed = int(EntryOutcome::changed);
        // Three operations with two kinds of interference give six rows. In all of them the entry
        // is missing or differs from what was shown, so the action is refused; the empty audit
        // text marks that for the test below.
        for (const char* op : {"update", "move", "delete"}) {
            QTest::addRow("%s, b.com deleted elsewhere", op)
                << QString(op) << "deleted" << gone << QStringList{"a.com", "c.com"} << QString();
            QTest::addRow("%s, b.com's password changed elsewhere", op)
                << QString(op) << "edited" << changed << QStringList{"a.com", "b.com", "c.com"} << QString();
        }
        QTest::newRow("update, list reordered")
            << "update"
            << "reordered" << done << QStringList{"c.com", "new.com", "a.com"} << "EDIT|new.com";
        QTest::newRow("move, list reordered") << "move"
                                              << "reordered" << done << QStringList{"c.com", "b.com", "a.com"}
                                              << "MOVE|b.com \u2192 vault:elsewhere";
        QTest::newRow("delete, list reordered")
            << "delete"
            << "reordered" << done << QStringList{"c.com", "a.com"} << "DELETE|b.com";
        QTest::newRow("delete, nothing meanwhile")
            << "delete"
            << "nothing" << done << QStringList{"a.com", "c.com"} << "DELETE|b.com";
    }
    void actions_by_id() {
        QFETCH(QString, operation);
        QFETCH(QString, meanwhile);
        QFETCH(int, outcome);
        QFETCH(QStringList, expected_sites);
        QFETCH(QString, audit);
        testing_support::TestHome home;
        testing_support::hold_test_key();
        const Vault vault;
        save_three(vault);
        // This copy stands for the row on the screen. It is not refreshed after the change below,
        // and every action gets it along with the id so that a difference can be noticed.
        const Json shown = vault.load()[1];
        const QString id = core::json::text(shown, "id");

        Json entries = vault.load();
        if (meanwhile == "reordered")
            std::reverse(entries.begin(), entries.end());
        else if (meanwhile == "deleted")
            entries.erase(1);
        else if (meanwhile == "edited")
            entries[1]["password"] = "changed elsewhere";
        // Written without any of the entry actions, as if the change came from elsewhere.
        vault._write(entries);
        // The copies are taken after that change, so whatever differs later was done by the action
        // under test.
        const QByteArray entries_before = raw_file("vault.json");
        const QByteArray trail_before = raw_file("audit.json");

        EntryOutcome result;
        if (operation == "update")
            result = vault.update_entry(id, shown, "new.com", "bob", "pb");
        else if (operation == "move")
            result = vault.move_entry(id, shown, "elsewhere");
        else
            result = vault.delete_entry(id, shown);

        QCOMPARE(int(result), outcome);
        QCOMPARE(sites(vault.load()), expected_sites);
        // Only a finished action has no message for the user; the other outcomes must each have
        // some text.
        QCOMPARE(outcome_message(result).isEmpty(), result == EntryOutcome::done);
        // Looked up with the old copy again. After an update or move the entry no longer matches
        // it and counts as changed; after a delete it is gone.
        const FoundEntry found = vault.find_entry(id, shown);
        if (audit.isEmpty()) {
            // Not done: not even a rewrite (the sealed bytes would differ) and no record.
            QCOMPARE(raw_file("vault.json"), entries_before);
            QCOMPARE(raw_file("audit.json"), trail_before);
            QCOMPARE(int(found.outcome), outcome);
            // An action that was refused must not leave a record of a deletion either, not even an
            // empty list.
            QVERIFY(!QFile::exists(core::deletions::DELETED_FILE()));
        } else {
            QCOMPARE(last_audit(), audit);
            QVERIFY(check_integrity());
            const bool deleted = operation == "delete";
            QCOMPARE(found.outcome, deleted ? EntryOutcome::gone : EntryOutcome::changed);
            // Only a delete creates the list of deletions; an update or a move leaves it absent.
            QCOMPARE(QFile::exists(core::deletions::DELETED_FILE()), deleted);
        }
    }

    void edits_keep_other_keys_and_stamp_what_changed() {
        testing_support::TestHome home;
        testing_support::hold_test_key();
        testing_support::FakeClock clock(1766260500.0);
        // The file is in place before the Vault is built, as an older file without ids would be.
        // The first entry has a key the store does not use itself, and the second has no site.
        put_raw_file("vault.json", R"([{"site": "a.com", "username": "u", "password": "p", "vault_id": "work",
                                        "created": 5, "note": {"z": 1}},
                                       {"username": "nosite", "password": "p", "vault_id": "work", "created": 6}])");
        const Vault vault;
        Json shown = vault.load()[0];
        // Site and password get new values while the username stays "u", so only the first two may
        // receive a change time.
        QCOMPARE(vault.update_entry(core::json::text(shown, "id"), shown, "a2.com", "u", "p2"),
                 EntryOutcome::done);
        const Json edited = vault.load()[0];
        // The unknown "note" and the original "created" survive the edit, and keys that were not
        // there before are added after the existing ones.
        QCOMPARE(edited.dump(), Json::parse(R"({"site": "a2.com", "username": "u", "password": "p2",
                                                "vault_id": "work", "created": 5, "note": {"z": 1},
                                                "id": ")" +
                                            edited.value("id", "") + R"(",
                                                "changed": {"site": 1766260500, "password": 1766260500}})")
                                    .dump());

        shown = vault.load()[1];
        const QString nosite = core::json::text(shown, "id");
        QCOMPARE(vault.move_entry(nosite, shown, "home"), EntryOutcome::done);
        // With no site to name, the audit record shows a question mark in its place.
        QCOMPARE(last_audit(), QStringLiteral("MOVE|? \u2192 vault:home"));
        QCOMPARE(vault.load()[1]["changed"]["vault_id"], Json(1766260500));
        // The entry has to be read again: the move changed it, so a delete with the earlier copy
        // would come back as changed.
        shown = vault.load()[1];
        QCOMPARE(vault.delete_entry(nosite, shown), EntryOutcome::done);
        QCOMPARE(last_audit(), QStringLiteral("DELETE|?"));
        const Json records = core::deletions::load();
        // The record holds the id, kind and time, but nothing of the entry's content. The earlier
        // update and move added no records here.
        QCOMPARE(records.dump(), Json::parse(R"([{"kind": "entry", "id": ")" + nosite.toStdString() +
                                             R"(", "deleted": 1766260500}])")
                                     .dump());
    }

    void migration_writes_once() {
        testing_support::TestHome home;
        testing_support::hold_test_key();
        put_raw_file("vault.json", R"([{"site": "a.com", "password": "p", "created": 7},
                                       {"site": "b.com", "password": "p", "vault_id": ""}])");
        // Only a.com is counted: a missing vault_id becomes the reserved one, while an empty
        // string is a value in its own right and stays.
        QCOMPARE(Vault().load_by_group(DEFAULT_VAULT_ID).size(), std::size_t(1));
        QVERIFY(!raw_file("vault.json").startsWith('['));
        const Json entries = core::json::parse(testing_support::sealed_text("vault.json"));
        // The three keys the entry already had keep their places, and the two that migration adds
        // follow them.
        const char* const first_keys[] = {"site", "password", "created", "vault_id", "id"};
        std::size_t k = 0;
        for (const auto& [key, value] : entries[0].items())
            QCOMPARE(QString::fromStdString(key), QString(first_keys[k++]));
        QCOMPARE(entries[0]["vault_id"], Json("not_stored_yet"));
        QCOMPARE(entries[1]["vault_id"], Json(""));
        // An entry from before change times were kept last changed when it was made: nothing to add.
        QVERIFY(!entries[0].contains("changed") && !entries[1].contains("changed"));
        QVERIFY(check_integrity());
        // A second Vault must find nothing to do. Since each sealing draws a new nonce, equal
        // bytes mean that the file was not written again.
        const QByteArray sealed = raw_file("vault.json");
        const QByteArray config = raw_file("config.json");
        const Vault again;
        QCOMPARE(raw_file("vault.json"), sealed);
        QCOMPARE(raw_file("config.json"), config);
    }

    // Two machines that migrate the same unedited file must agree on every id, or a later merge
    // would see each entry twice; equal entries still get ids of their own.
    void migrated_ids_agree_between_homes() {
        // The first and third entries are exactly alike, the second differs from them only in its
        // password, the fifth repeats the id of the fourth, and the sixth has a number for an id.
        const QByteArray old_file = R"([{"site": "a.com", "username": "u", "password": "one", "created": 1},
                                        {"site": "a.com", "username": "u", "password": "two", "created": 1},
                                        {"site": "a.com", "username": "u", "password": "one", "created": 1},
                                        {"site": "b.com", "password": "p", "vault_id": "w", "created": 2,
                                         "id": "00000000000000aa"},
                                        {"site": "c.com", "password": "p", "id": "00000000000000aa"},
                                        {"site": "d.com", "password": "p", "id": 12}])";
        // Each call has a home of its own that is gone when it returns, so two calls can agree
        // only through what the file itself contains.
        const auto ids_after_migration = [](const QByteArray& file) {
            testing_support::TestHome home;
            testing_support::hold_test_key();
            put_raw_file("vault.json", file);
            QStringList ids;
            for (const auto& entry : Vault().load())
                ids << core::json::text(entry, "id");
            return ids;
        };
        const QStringList here = ids_after_migration(old_file);
        QCOMPARE(ids_after_migration(old_file), here);
        // A set drops duplicates, so equal sizes mean six different ids. The fifth entry must
        // therefore have been given a new one in place of the id it shared.
        QCOMPARE(QSet<QString>(here.begin(), here.end()).size(), here.size());
        for (const QString& id : here)
            QVERIFY(entry_ids::is_id(core::json::to_utf8(id)));
        QCOMPARE(here[3], QStringLiteral("00000000000000aa")); // an id it had stays
        // The password is no part of an id: an entry whose password differs migrates alike.
        QByteArray other_passwords = old_file;
        // Both passwords change but the pattern stays: the first and third entries are still alike
        // and the second still differs.
        other_passwords.replace("\"two\"", "\"three\"").replace("\"one\"", "\"four\"");
        QCOMPARE(ids_after_migration(other_passwords), here);
    }

    void load_by_group_counts_missing_vault_id_as_reserved() {
        testing_support::TestHome home;
        testing_support::hold_test_key();
        const Vault vault;
        // The file is placed after the Vault is built, so whatever the constructor does to an
        // older file plays no part here.
        put_raw_file("vault.json",
                     R"([{"site": "a"}, {"site": "b", "vault_id": "w"}, {"site": "c", "vault_id": null},
                                       {"site": "d", "vault_id": "not_stored_yet"}])");
        // The missing id and the reserved id are both listed. The null one is not: it is present,
        // so it does not count as missing.
        QCOMPARE(sites(vault.load_by_group(DEFAULT_VAULT_ID)), (QStringList{"a", "d"}));
    }

    void integrity_follows_hand_edits_and_writes() {
        testing_support::TestHome home;
        testing_support::hold_test_key();
        const Vault vault;
        vault.save_entry("a.com", "u", "secret");
        QVERIFY(check_integrity());

        // An unsealed copy with a password changed by hand.
        QByteArray text = testing_support::sealed_text("vault.json");
        text.replace("secret", "hacked");
        put_raw_file("vault.json", text);
        // An unsealed file is still readable, but its content no longer gives the stored digest.
        QVERIFY(!check_integrity());
        // A save stores the digest of the list it has just written, so file and digest agree
        // again.
        vault.save_entry("b.com", "u", "p");
        QVERIFY(check_integrity());

        // An older sealed copy put back.
        const QByteArray older = raw_file("vault.json");
        vault.save_entry("c.com", "u", "p");
        // The older copy opens with the same key and is undamaged in itself. Only the digest,
        // which belongs to the list with c.com in it, shows that it is out of date.
        put_raw_file("vault.json", older);
        QVERIFY(!check_integrity());
        // The entry is read from the file now in place, so the delete finds it as shown and its
        // write brings the digest up to date.
        const Json first = vault.load()[0];
        vault.delete_entry(core::json::text(first, "id"), first);
        QVERIFY(check_integrity());

        // A digest changed by hand.
        Json settings = _load_config();
        // Here the entry file is left alone and the digest is made wrong, so the check has to
        // notice a mismatch from either side.
        settings["vault_integrity_hash"] = std::string(64, '0');
        _save_config(settings);
        QVERIFY(!check_integrity());
        settings["vault_integrity_hash"] = "";
        _save_config(settings);
        QVERIFY(check_integrity());
    }

    // The rows go from text that does not parse, through JSON of the wrong shape, to bytes that
    // begin like a container but do not open.
    void unopenable_entry_file_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("half an array") << QByteArray(R"([{"site": "a.com")");
        QTest::newRow("not a list") << QByteArray(R"({"site": "a.com"})");
        QTest::newRow("element not an object") << QByteArray(R"([{"site": "a.com"}, 7])");
        QTest::newRow("damaged container") << QByteArray("QVS\x01garbage-garbage-garbage-garbage");
    }
    void unopenable_entry_file() {
        QFETCH(QByteArray, content);
        testing_support::TestHome home;
        testing_support::hold_test_key();
        const Vault vault;
        // A real save comes first, so the config already holds a digest that a careless write
        // could replace.
        vault.save_entry("a.com", "u", "p");
        put_raw_file("vault.json", content);
        const QByteArray config = raw_file("config.json");
        QVERIFY_THROWS_EXCEPTION(core::StoreError, vault.load());
        QVERIFY_THROWS_EXCEPTION(core::StoreError, vault.save_entry("b.com", "u", "p"));
        // No entry has this id, yet the call must throw and not answer "gone": a file that cannot
        // be read does not show what is missing from it.
        QVERIFY_THROWS_EXCEPTION(core::StoreError, vault.delete_entry("0123456789abcdef", Json::object()));
        QVERIFY_THROWS_EXCEPTION(core::StoreError, Vault());
        // Neither the failed calls nor the failed construction may replace the bad file with an
        // empty list, since its content might still be recovered.
        QCOMPARE(raw_file("vault.json"), content);
        QCOMPARE(raw_file("config.json"), config);
        // A list that merely holds a non-object still parses: its digest simply does not match.
        QVERIFY(!check_integrity());
    }

    void sealed_file_under_another_key_does_not_open() {
        testing_support::TestHome home;
        testing_support::hold_test_key(1);
        Vault().save_entry("a.com", "u", "p");
        testing_support::hold_test_key(2);
        // Under the wrong key the check answers false and does not throw, unlike building a Vault
        // on the next line.
        QVERIFY(!check_integrity());
        QVERIFY_THROWS_EXCEPTION(core::StoreError, Vault());
        // With no key held at all the outcome is the same as with a wrong one: an error, not an
        // empty list.
        core::store::forget_storage_key();
        QVERIFY_THROWS_EXCEPTION(core::StoreError, Vault().load());
    }
};

// This main function runs the tests without a GUI application, so they need no display. The
// generated .moc is included below because the Q_OBJECT class is defined in a source file and not
// in a header.
QTEST_GUILESS_MAIN(TestCoreEntries)
#include "test_core_entries.moc"
