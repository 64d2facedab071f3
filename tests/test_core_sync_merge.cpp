/*
 * Checks how the conflict copies left by a folder sync tool are merged back into the store once
 * two computers have changed the same files. The tests write on this computer, let OtherComputer
 * make changes that come back as copies, call merge_conflict_copies, then look at the report, the
 * folder and the entries. The first argument of that call asks for a dry run, and the second is a
 * function that may supply an earlier password. A FakeClock moves only when told, so the tests
 * decide which of two changes is the later one.
 */
#include "core/audit.h"
#include "core/folder_lock.h"
#include "core/notes.h"
#include "core/store.h"
#include "core/sync_merge.h"
#include "core/vault.h"
#include "support/crash_steps.h"
#include "support/other_computer.h"
#include "support/store_files.h"
#include "support/test_home.h"

#include <QtTest>

using core::Json;
namespace vault = core::vault;
namespace folder_sync = core::sync;
using testing_support::copy_name;
using testing_support::folder_files;
using testing_support::OtherComputer;

namespace {

// Makes the home a tree a sync tool copies (as Syncthing marks it).
void synced(const testing_support::TestHome& home) {
    // The empty marker folder is enough for a home to count as synced; the plain home in the first
    // test lacks it and gets none of the merge bookkeeping.
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral(".stfolder")));
}

// The key held in a synced home.
struct SyncedKey {
    // With a test key held, entries can be saved without setting a master password first.
    explicit SyncedKey(const testing_support::TestHome& home) {
        synced(home);
        testing_support::hold_test_key();
    }
};

// One computer's synced home with its key held, a still clock and the entry store.
struct SyncedStore {
    // Members are built in the order they are declared, so home has to stay above key, whose
    // constructor writes into it.
    testing_support::TestHome home;
    SyncedKey key{home};
    testing_support::FakeClock clock;
    vault::Vault store;
};

// The site as text, so that tests can compare it with a QString.
QString json_site(const Json& entry) {
    return core::json::text(entry, "site");
}

// The entry with the site `site`.
Json entry_of(const QString& site) {
    // Loads afresh on each call, so the answer follows whatever was saved or merged just before,
    // also inside OtherComputer::change. No match gives a null Json, which the tests use to show
    // that an entry is absent.
    for (const auto& entry : vault::Vault().load())
        if (json_site(entry) == site)
            return entry;
    return {};
}

} // namespace

// Qt Test runs the private slots one after another, and each builds a home of its own, so no test
// relies on files from another.
class TestCoreSyncMerge : public QObject {
    Q_OBJECT
private slots:
    // Only in a synced folder: elsewhere config.json stays exactly as it always was.
    void a_synced_folder_keeps_what_a_merge_of_settings_needs() {
        SyncedStore here;
        here.clock.set(1000);
        vault::set_auto_lock_minutes(5);
        here.clock.set(1500);
        vault::set_master_password("one");
        // Has to be read before the next password change replaces it. Below, the same salt must
        // turn up in earlier_salts, marked as replaced at 2000.
        const std::string first_salt = core::json::to_utf8(core::json::text(vault::_load_config(), "salt"));
        here.clock.set(2000);
        vault::set_master_password("pw");
        vault::set_auto_lock_minutes(5); // unchanged: keeps its time
        const Json settings = vault::_load_config();
        // The value 5 was set at 1000 and set again at 2000; the repeat is no change, so the
        // recorded time stays 1000. Were it to move, a mere repeat could beat a real change made
        // elsewhere in between.
        QCOMPARE(settings["settings_changed"], Json({{"auto_lock_minutes", 1000}}));
        QCOMPARE(settings["password_changed"], Json(2000));
        // Two passwords were set but one salt is listed: setting "one" replaced nothing that needs
        // keeping, while setting "pw" replaced the salt of "one".
        QCOMPARE(settings["earlier_salts"], Json::array({Json{{"salt", first_salt}, {"replaced", 2000}}}));

        testing_support::TestHome plain;
        vault::set_auto_lock_minutes(5);
        vault::set_master_password("pw");
        vault::set_master_password("pw2");
        for (const char* key : {"settings_changed", "password_changed", "earlier_salts"})
            QVERIFY(!vault::_load_config().contains(key));
    }

    void changes_on_both_computers_merge_and_the_copies_go() {
        SyncedStore here;
        // Binds references to the members of here, not copies. A structured binding has to name
        // all four, whether the test uses them or not.
        auto& [home, key, clock, store] = here;
        store.save_entry("shared.com", "ann", "old");
        // Created after shared.com is saved, so both sides start with that entry; here.com comes
        // later and is known on this side alone.
        OtherComputer other;
        clock.advance(10);
        store.save_entry("here.com", "ann", "h");
        // With shared.com saved at t, here.com follows at t+10 and the other side's three changes
        // at t+15: a new entry, a new password for the shared one, and a note.
        other.change([&] {
            clock.advance(5);
            store.save_entry("there.com", "bob", "t");
            const Json shared = entry_of("shared.com");
            QCOMPARE(
                store.update_entry(QString::fromStdString(shared["id"]), shared, "shared.com", "ann", "new"),
                vault::EntryOutcome::done);
            core::notes::save_note("n1", "there", "body");
        });
        QVERIFY(folder_files().contains(copy_name("vault.json")));
        QVERIFY(folder_files().contains(copy_name("config.json")));
        QVERIFY(vault::check_integrity());

        // No password function is needed, since both sides write under the same held key.
        const folder_sync::MergeReport dry = folder_sync::merge_conflict_copies(true, {});
        QCOMPARE(dry.changes.added, 2); // there.com and the note
        // The one change is the new password of shared.com. The entry here.com is not counted,
        // because this computer has it already.
        QCOMPARE(dry.changes.changed, 1);
        // A dry run gives the same counts as the real merge below but leaves the copies in place
        // and the entries as they were.
        QVERIFY(folder_files().contains(copy_name("vault.json")));
        QVERIFY(entry_of("there.com").is_null());

        const folder_sync::MergeReport report = folder_sync::merge_conflict_copies(false, {});
        QCOMPARE(report.changes.added, 2);
        QCOMPARE(report.changes.changed, 1);
        QCOMPARE(report.changes.deleted, 0);
        QCOMPARE(folder_sync::notice(report),
                 QStringLiteral("Merged changes from another computer: 2 added, 1 changed, 0 deleted"));
        // Once merged, the copies are removed; left behind, they would be read again by the next
        // merge.
        QCOMPARE(folder_sync::conflict_copies(), std::vector<QString>());
        QCOMPARE(json_site(entry_of("here.com")), QStringLiteral("here.com"));
        QCOMPARE(entry_of("shared.com")["password"], Json("new"));
        QCOMPARE(core::notes::get_notes().size(), std::size_t{1});
        QVERIFY(vault::check_integrity());
        // The latest action stands at index 0, and the merge came after the saves above.
        QCOMPARE(vault::_load_audit()[0]["action"], Json("MERGE"));
        // Merging again finds nothing to do.
        QVERIFY(!folder_sync::merge_conflict_copies(false, {}).changes.any());
    }

    void a_deletion_and_an_edit_meet() {
        SyncedStore here;
        auto& [home, key, clock, store] = here;
        store.save_entry("gone.com", "ann", "p");
        store.save_entry("kept.com", "ann", "p");
        OtherComputer other;
        // Edits one entry on the other computer. With second_copy set, the files come back as a
        // further set of copies, so those from the first edit are still there to be merged.
        const auto edit_there = [&](const QString& site, bool second_copy) {
            other.change(
                [&] {
                    const Json shown = entry_of(site);
                    store.update_entry(QString::fromStdString(shown["id"]), shown, site, "ann", "edited");
                },
                second_copy);
        };
        clock.advance(5);
        edit_there("gone.com", false); // before the deletion
        clock.advance(5);
        // Both deletions happen at t+10, between the edit of gone.com at t+5 and that of kept.com
        // at t+15.
        for (const QString site : {"gone.com", "kept.com"}) {
            const Json shown = entry_of(site);
            QCOMPARE(store.delete_entry(QString::fromStdString(shown["id"]), shown),
                     vault::EntryOutcome::done);
        }
        clock.advance(5);
        edit_there("kept.com", true); // after it
        // One call takes in both sets of copies.
        const folder_sync::MergeReport report = folder_sync::merge_conflict_copies(false, {});
        // The later change wins for each entry: the edit at t+5 is older than the deletion at t+10
        // and is dropped, while the edit at t+15 is newer and brings kept.com back.
        QVERIFY(entry_of("gone.com").is_null());
        QCOMPARE(entry_of("kept.com")["password"], Json("edited"));
        QCOMPARE(report.changes.kept, 1);
        QCOMPARE(report.merged.size(), std::size_t{6}); // vault.json, config.json and audit.json, twice
        QVERIFY(folder_sync::notice(report).contains(
            QStringLiteral("1 kept because it changed after it was deleted")));
        QCOMPARE(folder_sync::conflict_copies(), std::vector<QString>());
        QVERIFY(vault::check_integrity());
    }

    void a_copy_sealed_under_the_earlier_password_waits_for_it() {
        testing_support::TestHome home;
        synced(home);
        testing_support::FakeClock clock;
        // A real password is set instead of holding the test key, because the test is about files
        // sealed under two different passwords.
        vault::set_master_password("one");
        const vault::Vault store;
        store.save_entry("a.com", "ann", "p");
        OtherComputer other;
        other.change([&] {
            clock.advance(5);
            core::notes::save_note("n1", "from the laptop", "");
        });
        clock.advance(10);
        vault::set_master_password("two"); // re-seals this computer's files under the new key

        // The function is asked but gives no password, so the copy cannot be opened. It is
        // reported as waiting, not refused, and stays in the folder for a later merge.
        QCOMPARE(folder_sync::merge_conflict_copies(false, [] { return std::optional<QString>(); }).waiting,
                 std::vector<QString>{copy_name("notes.json")});
        QVERIFY(folder_files().contains(copy_name("notes.json")));
        int asked = 0;
        // A wrong password makes the copy refused instead of waiting. It is still kept, as the
        // next call succeeds with the right one.
        const folder_sync::MergeReport wrong = folder_sync::merge_conflict_copies(false, [&asked] {
            ++asked;
            return std::optional<QString>("three");
        });
        QCOMPARE(wrong.refused, std::vector<QString>{copy_name("notes.json")});
        const folder_sync::MergeReport right = folder_sync::merge_conflict_copies(false, [&asked] {
            ++asked;
            return std::optional<QString>("one");
        });
        // One question in each of the last two merges, since a single copy needs the earlier
        // password.
        QCOMPARE(asked, 2);
        QCOMPARE(right.changes.added, 1);
        QCOMPARE(core::notes::get_notes()[0]["title"], Json("from the laptop"));
        QCOMPARE(folder_sync::conflict_copies(), std::vector<QString>());
        // The merged file is sealed under the present key: it opens after a new unlock.
        core::store::forget_storage_key();
        QVERIFY(vault::verify_master_password("two").ok);
        QCOMPARE(core::notes::get_notes().size(), std::size_t{1});
    }

    void the_password_changed_last_on_either_computer_unlocks() {
        testing_support::TestHome home;
        synced(home);
        testing_support::FakeClock clock;
        vault::set_master_password("one");
        vault::Vault().save_entry("a.com", "ann", "p");
        // Taken while "one" is in force, so that this computer can hold it again after the other
        // side has changed the password.
        const core::crypto::Key key_one = core::store::storage_key();
        OtherComputer other;
        other.change([&] {
            clock.advance(20);
            vault::set_master_password("two");
        });
        core::store::hold_storage_key(key_one); // this computer has not seen the change
        // The password changes there at t+20 and config.json is rewritten here at t+25. The later
        // write must not win: what counts is when the password itself was changed.
        clock.advance(5);
        vault::Vault().save_entry("b.com", "ann", "p"); // rewrites config.json with the old password
        core::store::forget_storage_key();
        // The new password already unlocks before any merge is called, and the unlock uses up the
        // copy of config.json, as the next check shows.
        QVERIFY(vault::verify_master_password("two").ok);
        QVERIFY(!folder_files().contains(copy_name("config.json")));
        // Here b.com was saved under the key of "one" although the unlock took "two", so the
        // function offers the earlier password. No copy may be left waiting or refused.
        const folder_sync::MergeReport report =
            folder_sync::merge_conflict_copies(false, [] { return std::optional<QString>("one"); });
        QVERIFY2(report.waiting.empty() && report.refused.empty(), qPrintable(folder_sync::notice(report)));
        QCOMPARE(vault::Vault().load().size(), std::size_t{2});
        QVERIFY(vault::check_integrity());
    }

    void unsealed_and_damaged_copies_stay_untouched() {
        testing_support::TestHome home;
        synced(home);
        testing_support::hold_test_key();
        vault::Vault().save_entry("a.com", "ann", "p");
        // Well-formed entries, so a refusal can only come from the missing seal and not from the
        // content.
        const QByteArray plain = R"([{"site": "evil.com", "id": "eeeeeeeeeeeeeeee", "created": 1}])";
        testing_support::put_raw_file(copy_name("vault.json"), plain);
        testing_support::put_raw_file(copy_name("history.json"), "QVS\x01 damaged on the way");
        const folder_sync::MergeReport report = folder_sync::merge_conflict_copies(false, {});
        // The extra parentheses keep the comma inside the braces from being read by the macro as a
        // further argument.
        QCOMPARE(report.refused, (std::vector<QString>{copy_name("vault.json"), copy_name("history.json")}));
        QCOMPARE(testing_support::raw_file(copy_name("vault.json")), plain);
        QCOMPARE(vault::Vault().load().size(), std::size_t{1});
        // An unsealed entry file there is never read as entries.
        testing_support::put_raw_file("vault.json", plain);
        // Loading must throw here; returning the entry for evil.com would accept data that was
        // never sealed with the key.
        QVERIFY_THROWS_EXCEPTION(core::StoreError, vault::Vault().load());
        QVERIFY(!vault::check_integrity());
    }

    // A stop at any step of a merge leaves a folder that the next merge brings to the same end.
    void a_stop_at_any_step_leaves_the_state_before_or_after() {
        // Tries stop number 0, 1, 2 and so on, each in a new home, until a merge runs to its end
        // without being stopped. This covers the steps of the merge without a fixed count to keep
        // up to date.
        for (int stop = 0;; ++stop) {
            SyncedStore here;
            auto& [home, key, clock, store] = here;
            store.save_entry("one.com", "ann", "p");
            OtherComputer other;
            clock.advance(10);
            store.save_entry("two.com", "ann", "p");
            other.change([&] { store.save_entry("three.com", "ann", "p"); });
            bool stopped = false;
            {
                // The counter lives only in this block, so the checks and the second merge below
                // run without being stopped.
                testing_support::StepCounter steps(stop);
                try {
                    folder_sync::merge_conflict_copies(false, {});
                } catch (const testing_support::Crash&) {
                    stopped = true;
                }
            }
            QVERIFY(vault::check_integrity());
            // Two entries mean the state before the merge (one.com, two.com), three the state
            // after it with three.com. Either is allowed, depending on where the stop fell.
            const std::size_t listed = vault::Vault().load().size();
            QVERIFY2(listed == 2 || listed == 3, qPrintable(QString::number(stop)));
            // Finishes what the stopped merge left, or finds nothing to do if that one was
            // complete; the outcome has to be the same.
            folder_sync::merge_conflict_copies(false, {});
            QCOMPARE(vault::Vault().load().size(), std::size_t{3});
            QCOMPARE(folder_sync::conflict_copies(), std::vector<QString>());
            QVERIFY(vault::check_integrity());
            if (!stopped)
                break;
        }
    }
};

// Runs without a GUI. The .moc file is included below because the Q_OBJECT class is defined in
// this source file, not in a header.
QTEST_GUILESS_MAIN(TestCoreSyncMerge)
#include "test_core_sync_merge.moc"
