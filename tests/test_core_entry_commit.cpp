// Every entry write stopped at each of its steps, by a crash or by a write that fails there (a full
// disk): the integrity check never cries tampering, and what the caller was told is what the
// entry file holds.
#include "core/store.h"
#include "core/store_lists.h"
#include "core/vault.h"
#include "support/crash_steps.h"
#include "support/store_files.h"
#include "support/test_home.h"

#include <QDir>
#include <QtTest>
#include <functional>

using core::Json;
using testing_support::CRASH;
using testing_support::DISK_FULL;
using testing_support::StepCounter;
using testing_support::Told;
using testing_support::told_when_stopped;
namespace vault = core::vault;

namespace {

// The fields a user sees, in file order; ids and times left out since a save makes new ones.
QStringList on_disk() {
    QStringList shown;
    for (const Json& entry : core::store::read_sealed_list(vault::VAULT_FILE()))
        for (const char* key : {"site", "username", "password", "vault_id"})
            shown << core::json::text(entry, key);
    return shown;
}

Json entry_at(std::size_t index) {
    return vault::Vault().load()[index];
}

QString id_of(const Json& entry) {
    return core::json::text(entry, "id");
}

Told outcome(vault::EntryOutcome outcome) {
    return outcome == vault::EntryOutcome::done ? Told::done : Told::failed;
}

struct Action {
    const char* name;
    std::function<Told()> run;
};

QString import_file() {
    const QString path = QDir::home().filePath(QStringLiteral("import.json"));
    testing_support::write_raw(path, R"([{"site": "c.com", "username": "cy", "password": "pc"}])");
    return path;
}

const Action ACTIONS[] = {
    {"save",
     [] {
         vault::Vault().save_entry("c.com", "cy", "pc", "home");
         return Told::done;
     }},
    {"edit",
     [] {
         const Json shown = entry_at(0);
         return outcome(vault::Vault().update_entry(id_of(shown), shown, "a2.com", "ann", "new"));
     }},
    {"move",
     [] {
         const Json shown = entry_at(1);
         return outcome(vault::Vault().move_entry(id_of(shown), shown, "home"));
     }},
    {"delete",
     [] {
         const Json shown = entry_at(0);
         return outcome(vault::Vault().delete_entry(id_of(shown), shown));
     }},
    {"import",
     [] {
         const QString path = import_file();
         return vault::Vault().import_json(path).error ? Told::failed : Told::done;
     }},
};

void set_up() {
    testing_support::hold_test_key();
    const vault::Vault store;
    store.save_entry("a.com", "ann", "pa", "work");
    store.save_entry("b.com", "bob", "pb");
}

// Runs an action, stopped at step `stop` by `stop_with`; what the caller came to know.
Told run_stopped(const Action& action, int stop, const std::function<void()>& stop_with) {
    return told_when_stopped(stop, stop_with, [&] { return action.run(); });
}

} // namespace

class TestCoreEntryCommit : public QObject {
    Q_OBJECT
private slots:
    void every_stop_of_every_entry_write_keeps_the_check_and_the_word() {
        for (const Action& action : ACTIONS) {
            QStringList steps;
            QStringList before, after;
            {
                testing_support::TestHome home;
                const testing_support::FakeClock clock;
                set_up();
                before = on_disk();
                const StepCounter counter;
                QCOMPARE(action.run(), Told::done);
                steps = counter.steps;
                after = on_disk();
            }
            QVERIFY2(steps.size() >= 3, action.name);
            QVERIFY2(before != after, action.name);
            for (const auto& [mode, stop_with] :
                 {std::pair{"crash", CRASH}, std::pair{"disk full", DISK_FULL}}) {
                for (int stop = 0; stop < steps.size(); ++stop) {
                    const QString where =
                        QStringLiteral("%1 stopped by a %2 before '%3'")
                            .arg(QLatin1String(action.name), QLatin1String(mode), steps[stop]);
                    testing_support::TestHome home;
                    const testing_support::FakeClock clock;
                    set_up();
                    const Told told = run_stopped(action, stop, stop_with);
                    QVERIFY2(vault::check_integrity(), qPrintable(where));
                    const QStringList now = on_disk();
                    QVERIFY2(now == before || now == after, qPrintable(where));
                    if (told == Told::done)
                        QVERIFY2(now == after, qPrintable(where + ": told done, not on disk"));
                    if (told == Told::failed)
                        QVERIFY2(now == before, qPrintable(where + ": told failed, yet on disk"));

                    // The next write after the restart, and a failing one after it, keep the check too.
                    vault::Vault().save_entry("d.com", "dee", "pd");
                    QVERIFY2(vault::check_integrity(), qPrintable(where + ", then a save"));
                    QCOMPARE(run_stopped(ACTIONS[0], 1, DISK_FULL), Told::failed);
                    QVERIFY2(vault::check_integrity(), qPrintable(where + ", then a failed save"));
                }
            }
        }
    }

    void a_trail_that_cannot_be_written_leaves_a_landed_write_done() {
        for (const Action& action : ACTIONS) {
            testing_support::TestHome home;
            set_up();
            const QStringList before = on_disk();
            QVERIFY(QFile::remove(home.data_file("audit.json")));
            QVERIFY(QDir().mkdir(home.data_file("audit.json"))); // no file can be renamed over it
            QVERIFY2(action.run() == Told::done, action.name);
            QVERIFY2(on_disk() != before, action.name);
            QVERIFY(vault::check_integrity());
        }
    }

    void digest_left_pending_by_a_failed_promotion_survives_a_later_failure() {
        testing_support::TestHome home;
        set_up();
        // Saved, but the digest stays pending; the next save then fails at the entry file.
        QCOMPARE(run_stopped(ACTIONS[0], 2, DISK_FULL), Told::done);
        QVERIFY(core::vault::_load_config().contains("vault_integrity_pending"));
        QCOMPARE(run_stopped(ACTIONS[0], 1, DISK_FULL), Told::failed);
        QVERIFY(vault::check_integrity());
        // A clean write leaves one committed digest, as before.
        vault::Vault().save_entry("e.com", "eve", "pe");
        const Json settings = core::vault::_load_config();
        QVERIFY(!settings.contains("vault_integrity_pending"));
        QCOMPARE(core::json::text(settings, "vault_integrity_hash"),
                 vault::_vault_hash(vault::Vault().load()));
    }

    void a_pending_digest_vouches_only_for_its_own_list() {
        testing_support::TestHome home;
        set_up();
        const QByteArray older = testing_support::raw_file("vault.json");
        QCOMPARE(run_stopped(ACTIONS[0], 2, CRASH), Told::nothing); // saved, digest left pending
        QVERIFY(vault::check_integrity());
        testing_support::put_raw_file("vault.json", older); // an older copy put back
        QVERIFY(vault::check_integrity());                  // the committed digest is the older one's
        vault::Vault().save_entry("e.com", "eve", "pe");
        testing_support::put_raw_file("vault.json", older);
        QVERIFY(!vault::check_integrity());
    }
};

QTEST_GUILESS_MAIN(TestCoreEntryCommit)
#include "test_core_entry_commit.moc"
