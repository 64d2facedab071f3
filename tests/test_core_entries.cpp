#include "core/vault.h"
#include "support/store_files.h"
#include "support/test_home.h"

#include <QtTest>

using core::Json;
using namespace core::vault;
using testing_support::put_raw_file;
using testing_support::raw_file;

namespace {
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

void save_three(const Vault& vault) {
    vault.save_entry("a.com", "ann", "pa", "work");
    vault.save_entry("b.com", "bob", "pb");
    vault.save_entry("c.com", "cy", "pc", "home");
}

QStringList sites(const Json& entries) {
    QStringList list;
    for (const auto& entry : entries)
        list << core::json::text(entry, "site");
    return list;
}
} // namespace

class TestCoreEntries : public QObject {
    Q_OBJECT
private slots:
    void fresh_store_holds_empty_sealed_list() {
        testing_support::TestHome home;
        testing_support::hold_test_key();
        const Vault vault;
        QVERIFY(QFileInfo::exists(home.data_file("vaultgroups.json")));
        QCOMPARE(testing_support::sealed_text("vault.json"), QByteArray("[]"));
        QVERIFY(!raw_file("vault.json").startsWith('['));
        QCOMPARE(stored_digest(), core::crypto::sha256_hex("[]"));
        QVERIFY(vault.load().empty());
        QVERIFY(check_integrity());
    }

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
        QCOMPARE(_vault_hash(core::json::parse(input)), digest);
    }

    void save_appends_in_key_order_and_records() {
        testing_support::TestHome home;
        testing_support::hold_test_key();
        testing_support::FakeClock clock(1766260001.9);
        const Vault vault;
        save_three(vault);
        const Json entries = vault.load();
        QCOMPARE(sites(entries), (QStringList{"a.com", "b.com", "c.com"}));
        QCOMPARE(entries[1].dump(), Json::parse(R"({"site": "b.com", "username": "bob", "password": "pb",
                                                     "vault_id": "not_stored_yet", "created": 1766260001})")
                                        .dump());
        QCOMPARE(last_audit(), QStringLiteral("SAVE|c.com \u2192 vault:home"));
        QCOMPARE(_load_audit().size(), std::size_t(3));
        QCOMPARE(stored_digest(), _vault_hash(entries));
        const auto work = vault.load_by_group("work");
        QCOMPARE(work.size(), std::size_t(1));
        QCOMPARE(work[0].index, 0);
    }

    void index_operations_in_and_out_of_range_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("expected_sites");
        QTest::addColumn<QString>("audit");
        const QStringList unchanged{"a.com", "b.com", "c.com"};
        for (const char* op : {"update", "move", "delete"}) {
            for (int index : {-1, 3, 42})
                QTest::addRow("%s %d", op, index) << QString(op) << index << unchanged << QString();
        }
        QTest::newRow("update 1") << "update" << 1 << QStringList{"a.com", "new.com", "c.com"}
                                  << "EDIT|new.com";
        QTest::newRow("move 2") << "move" << 2 << unchanged << "MOVE|c.com \u2192 vault:elsewhere";
        QTest::newRow("delete 0") << "delete" << 0 << QStringList{"b.com", "c.com"} << "DELETE|a.com";
    }
    void index_operations_in_and_out_of_range() {
        QFETCH(QString, operation);
        QFETCH(int, index);
        QFETCH(QStringList, expected_sites);
        QFETCH(QString, audit);
        testing_support::TestHome home;
        testing_support::hold_test_key();
        const Vault vault;
        save_three(vault);
        const QByteArray entries_before = raw_file("vault.json");
        const QByteArray trail_before = raw_file("audit.json");

        if (operation == "update")
            vault.update_entry(index, "new.com", "nu", "np");
        else if (operation == "move")
            vault.move_entry(index, "elsewhere");
        else
            vault.delete_entry(index);

        QCOMPARE(sites(vault.load()), expected_sites);
        if (audit.isEmpty()) {
            // Out of range: not even a rewrite (the sealed bytes would differ) and no record.
            QCOMPARE(raw_file("vault.json"), entries_before);
            QCOMPARE(raw_file("audit.json"), trail_before);
        } else {
            QCOMPARE(last_audit(), audit);
            QVERIFY(check_integrity());
        }
    }

    void edits_keep_other_keys_and_delete_shifts_indexes() {
        testing_support::TestHome home;
        testing_support::hold_test_key();
        const Vault vault;
        put_raw_file("vault.json", R"([{"site": "a.com", "username": "u", "password": "p", "vault_id": "work",
                                        "created": 5, "note": {"z": 1}},
                                       {"username": "nosite", "password": "p", "vault_id": "work", "created": 6},
                                       {"site": "c.com", "username": "u", "password": "p", "vault_id": "x",
                                        "created": 7}])");
        vault.update_entry(0, "a2.com", "u2", "p2");
        QCOMPARE(vault.load()[0].dump(),
                 Json::parse(R"({"site": "a2.com", "username": "u2", "password": "p2", "vault_id": "work",
                                 "created": 5, "note": {"z": 1}})")
                     .dump());
        vault.move_entry(1, "home");
        QCOMPARE(last_audit(), QStringLiteral("MOVE|? \u2192 vault:home"));

        vault.delete_entry(0);
        QCOMPARE(last_audit(), QStringLiteral("DELETE|a2.com"));
        QCOMPARE(sites(vault.load()), (QStringList{"", "c.com"}));
        const QByteArray after_delete = raw_file("vault.json");
        vault.update_entry(2, "stale.com", "u", "p"); // the former index 2 is gone
        QCOMPARE(raw_file("vault.json"), after_delete);

        vault.delete_entry(0);
        QCOMPARE(last_audit(), QStringLiteral("DELETE|?"));
        QCOMPARE(vault.load_by_group("x")[0].index, 0);
    }

    void migration_writes_once() {
        testing_support::TestHome home;
        testing_support::hold_test_key();
        put_raw_file("vault.json", R"([{"site": "a.com", "password": "p"},
                                       {"site": "b.com", "password": "p", "vault_id": ""}])");
        QCOMPARE(Vault().load_by_group(DEFAULT_VAULT_ID).size(), std::size_t(1));
        QVERIFY(!raw_file("vault.json").startsWith('['));
        QCOMPARE(testing_support::sealed_text("vault.json"),
                 QByteArray("[\n    {\n        \"site\": \"a.com\",\n        \"password\": \"p\",\n"
                            "        \"vault_id\": \"not_stored_yet\"\n    },\n"
                            "    {\n        \"site\": \"b.com\",\n        \"password\": \"p\",\n"
                            "        \"vault_id\": \"\"\n    }\n]"));
        QVERIFY(check_integrity());
        const QByteArray sealed = raw_file("vault.json");
        const QByteArray config = raw_file("config.json");
        const Vault again;
        QCOMPARE(raw_file("vault.json"), sealed);
        QCOMPARE(raw_file("config.json"), config);
    }

    void load_by_group_counts_missing_vault_id_as_reserved() {
        testing_support::TestHome home;
        testing_support::hold_test_key();
        const Vault vault;
        put_raw_file("vault.json",
                     R"([{"site": "a"}, {"site": "b", "vault_id": "w"}, {"site": "c", "vault_id": null},
                                       {"site": "d", "vault_id": "not_stored_yet"}])");
        const auto reserved = vault.load_by_group(DEFAULT_VAULT_ID);
        QCOMPARE(reserved.size(), std::size_t(2));
        QCOMPARE(reserved[0].index, 0);
        QCOMPARE(reserved[1].index, 3);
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
        QVERIFY(!check_integrity());
        vault.save_entry("b.com", "u", "p");
        QVERIFY(check_integrity());

        // An older sealed copy put back.
        const QByteArray older = raw_file("vault.json");
        vault.save_entry("c.com", "u", "p");
        put_raw_file("vault.json", older);
        QVERIFY(!check_integrity());
        vault.delete_entry(0);
        QVERIFY(check_integrity());

        // A digest changed by hand.
        Json settings = _load_config();
        settings["vault_integrity_hash"] = std::string(64, '0');
        _save_config(settings);
        QVERIFY(!check_integrity());
        settings["vault_integrity_hash"] = "";
        _save_config(settings);
        QVERIFY(check_integrity());
    }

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
        vault.save_entry("a.com", "u", "p");
        put_raw_file("vault.json", content);
        const QByteArray config = raw_file("config.json");
        QVERIFY_THROWS_EXCEPTION(core::StoreError, vault.load());
        QVERIFY_THROWS_EXCEPTION(core::StoreError, vault.save_entry("b.com", "u", "p"));
        QVERIFY_THROWS_EXCEPTION(core::StoreError, vault.delete_entry(0));
        QVERIFY_THROWS_EXCEPTION(core::StoreError, Vault());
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
        QVERIFY(!check_integrity());
        QVERIFY_THROWS_EXCEPTION(core::StoreError, Vault());
        core::store::forget_storage_key();
        QVERIFY_THROWS_EXCEPTION(core::StoreError, Vault().load());
    }
};

QTEST_GUILESS_MAIN(TestCoreEntries)
#include "test_core_entries.moc"
