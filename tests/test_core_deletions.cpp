/*
 * Checks the list of deletions: how long its records are kept, that each deletion adds the right
 * one, and that a damaged list stops deletions altogether. The tests write deleted.json directly,
 * as a sealed list or as damaged bytes, or let real deletions fill it, then read it back through
 * load or as raw bytes. Each test sets up its own home and holds a test key before it touches the
 * store. A fixed clock supplies the time wherever the recorded time is compared.
 */
#include "core/deletions.h"
#include "core/notes.h"
#include "core/store.h"
#include "core/vault.h"
#include "support/store_files.h"
#include "support/test_home.h"

#include <QtTest>

using core::Json;
namespace deletions = core::deletions;

namespace {
// The fixed present for the fake clock; ages are counted back from it, so results do not depend on
// the day the tests run.
constexpr double NOW = 1766260000.0;
constexpr qint64 DAY = 24 * 60 * 60;

// `count` entry records, each `age_days` old, with ids telling them apart.
Json records(int count, qint64 age_days, const char* prefix) {
    // All records of one call share one deletion time, so among them only the place in the list
    // tells which counts as oldest: the lower number comes first.
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(Json{{"kind", "entry"},
                            {"id", prefix + std::to_string(i)},
                            {"deleted", qint64(NOW) - age_days * DAY}});
    return list;
}

// Searching backwards from position 0 can match only at the start of the id. A record without an
// id counts as an empty one and does not match.
int count_prefix(const Json& list, const std::string& prefix) {
    int n = 0;
    for (const Json& record : list)
        n += record.value("id", "").rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}
} // namespace

class TestCoreDeletions : public QObject {
    Q_OBJECT
private slots:
    // A record stays 180 days whatever the count; older ones go, oldest first, past 10,000.
    void records_age_out_only_past_the_limit_data() {
        QTest::addColumn<int>("old");
        QTest::addColumn<int>("recent");
        QTest::addColumn<int>("old_kept");
        QTest::addColumn<int>("recent_kept");
        // The row gives the records before the test adds one more. Here that makes 11, far below
        // the limit, so age alone removes nothing.
        QTest::newRow("few, all old") << 10 << 0 << 10 << 0;
        QTest::newRow("at the limit with the new one") << 5000 << 4999 << 5000 << 4999;
        // 5000 + 5000 + 1 = 10001, one too many, so one old record goes and 4999 stay.
        QTest::newRow("one over: the oldest goes") << 5000 << 5000 << 4999 << 5000;
        QTest::newRow("over, but all recent") << 0 << 10000 << 0 << 10000;
        // 3000 + 9000 + 1 = 12001, so 2001 old records go and 999 stay.
        QTest::newRow("far over: the oldest go") << 3000 << 9000 << 999 << 9000;
        // 14001 records are 4001 too many, but only 3000 are old enough to go. The list stays at
        // 11001, above the limit.
        QTest::newRow("recent ones alone over the limit stay") << 3000 << 11000 << 0 << 11000;
    }
    void records_age_out_only_past_the_limit() {
        QFETCH(int, old);
        QFETCH(int, recent);
        QFETCH(int, old_kept);
        QFETCH(int, recent_kept);
        testing_support::TestHome home;
        testing_support::FakeClock clock(NOW);
        testing_support::hold_test_key();
        // 181 and 179 days lie one day either side of the 180-day line. The old records come
        // first, as in a list that grew in order of time.
        Json existing = records(old, 181, "old-");
        for (auto& record : records(recent, 179, "recent-"))
            existing.push_back(std::move(record));
        // This test builds no Vault, so it sees to the data directory itself before writing into
        // it.
        core::store::ensure_data_dir();
        core::store::write_sealed(deletions::DELETED_FILE(), existing, 2);

        deletions::record(deletions::Kind::note, {"00000000000000aa"});
        const Json kept = deletions::load();
        QCOMPARE(count_prefix(kept, "old-"), old_kept);
        QCOMPARE(count_prefix(kept, "recent-"), recent_kept);
        // The new record is last in the list. The extra parentheses keep the macro from splitting
        // the braces at their commas.
        QCOMPARE(kept.back(), (Json{{"kind", "note"}, {"id", "00000000000000aa"}, {"deleted", qint64(NOW)}}));
        if (old_kept > 0 && old_kept < old)
            QCOMPARE(kept.front()["id"], Json("old-" + std::to_string(old - old_kept))); // the oldest went
    }

    // A record that does not open stops the deletion before anything is written: the entry, the
    // vault and the note stay, and the damaged record is not replaced.
    void unopenable_record_stops_every_deletion() {
        testing_support::TestHome home;
        testing_support::hold_test_key();
        const core::vault::Vault vault;
        vault.save_entry("a.com", "u", "p");
        const QString work = core::json::text(core::vault::create_group("Work"), "id");
        core::notes::save_note("00000000000000aa", "n", "");
        const QByteArray damaged("QVS\x01 damaged record, long enough to look like a container");
        // The damage comes only after the entry, vault and note exist, so each deletion below has
        // something real to remove.
        testing_support::put_raw_file("deleted.json", damaged);
        const QByteArray entries = testing_support::raw_file("vault.json");
        const QByteArray groups = testing_support::raw_file("vaultgroups.json");
        const QByteArray notes = testing_support::raw_file("notes.json");

        const Json shown = vault.load().at(0);
        QVERIFY_THROWS_EXCEPTION(core::StoreError, vault.delete_entry(core::json::text(shown, "id"), shown));
        QVERIFY_THROWS_EXCEPTION(core::StoreError, core::vault::delete_group(work));
        QVERIFY_THROWS_EXCEPTION(core::StoreError, core::notes::delete_note("00000000000000aa"));
        QVERIFY_THROWS_EXCEPTION(core::StoreError, deletions::load());
        // Raw bytes are compared because sealing uses a fresh nonce each time: even a rewrite with
        // the same content would show.
        QCOMPARE(testing_support::raw_file("vault.json"), entries);
        QCOMPARE(testing_support::raw_file("vaultgroups.json"), groups);
        QCOMPARE(testing_support::raw_file("notes.json"), notes);
        QCOMPARE(testing_support::raw_file("deleted.json"), damaged);
    }

    void each_kind_of_deletion_is_recorded_once() {
        testing_support::TestHome home;
        testing_support::FakeClock clock(NOW);
        testing_support::hold_test_key();
        const core::vault::Vault vault;
        const QString work = core::json::text(core::vault::create_group("Work"), "id");
        core::notes::save_note("00000000000000aa", "n", "");
        core::notes::delete_note("00000000000000aa");
        core::notes::delete_note("00000000000000aa"); // no note has it now: nothing to record
        core::vault::delete_group(work);
        core::vault::delete_group("0000000000000000"); // no such vault
        const Json kept = deletions::load();
        // Comparing the whole list shows both the order, note before vault, and that the two
        // deletions which found nothing left no trace. Records of kind "entry" are checked in
        // tests/test_core_entries.cpp.
        QCOMPARE(kept,
                 (Json{{{"kind", "note"}, {"id", "00000000000000aa"}, {"deleted", qint64(NOW)}},
                       {{"kind", "vault"}, {"id", core::json::to_utf8(work)}, {"deleted", qint64(NOW)}}}));
    }
};

QTEST_GUILESS_MAIN(TestCoreDeletions)
#include "test_core_deletions.moc"
