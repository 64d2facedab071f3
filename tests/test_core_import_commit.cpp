// The import's write stopped at each of its steps, by a crash or by a write that fails there (a
// full disk): after the restart the store holds either nothing of the import or all of it, and
// what the caller was told is what the store holds.
#include "core/formats/import_plan.h"
#include "core/import_journal.h"
#include "core/notes.h"
#include "core/vault.h"
#include "support/crash_steps.h"
#include "support/store_files.h"
#include "support/test_home.h"

#include <QtTest>
#include <functional>
#include <sys/stat.h>

using core::Json;
using testing_support::CRASH;
using testing_support::DISK_FULL;
using testing_support::StepCounter;
using testing_support::Told;
using testing_support::told_when_stopped;
namespace vault = core::vault;
namespace formats = core::formats;

namespace {

const QString MASTER = QStringLiteral("correct horse");

QString fixture(const char* name) {
    return QStringLiteral(QUILLVANE_TEST_DATA_DIR "/import/") + QLatin1String(name);
}

// What a user sees of the three files, read as the store reads them after an unlock.
QStringList seen() {
    QStringList shown;
    for (const Json& group : vault::get_all_groups())
        shown << QStringLiteral("vault ") + core::json::text(group, "name");
    for (const Json& note : core::notes::get_notes())
        shown << QStringLiteral("note ") + core::json::text(note, "title");
    for (const Json& entry : vault::Vault().load())
        shown << QStringLiteral("entry ") + core::json::text(entry, "site");
    return shown;
}

// A fresh installation with the master password, one entry and one note of its own.
void set_up() {
    vault::set_master_password(MASTER);
    vault::Vault().save_entry("kept.example", "me", "pw");
    core::notes::save_note(QStringLiteral("0123456789abcdef"), QStringLiteral("Own note"),
                           QStringLiteral("text"));
}

// The process ends and a new one unlocks.
void restart() {
    vault::forget_storage_key();
    QVERIFY(vault::verify_master_password(MASTER).ok);
}

bool journal_exists() {
    return QFile::exists(vault::IMPORT_JOURNAL_FILE());
}

Told import_stopped(int stop, const std::function<void()>& stop_with) {
    const formats::ImportPlan plan = formats::plan_import(fixture("lastpass.csv"));
    return told_when_stopped(stop, stop_with, [&] {
        formats::apply_import(plan);
        return Told::done;
    });
}

struct Installation {
    testing_support::TestHome home;
    testing_support::FakeClock clock;
    Installation() { set_up(); }
};

QStringList seen_after_a_whole_import() {
    const Installation installation;
    formats::apply_import(formats::plan_import(fixture("lastpass.csv")));
    return seen();
}

} // namespace

class TestCoreImportCommit : public QObject {
    Q_OBJECT
private slots:
    void every_stop_leaves_the_store_before_or_after_the_import() {
        QStringList steps, before, after;
        {
            Installation installation;
            before = seen();
            const formats::ImportPlan plan = formats::plan_import(fixture("lastpass.csv"));
            const StepCounter counter;
            formats::apply_import(plan);
            steps = counter.steps;
            after = seen();
            QVERIFY(!journal_exists());
        }
        QVERIFY2(steps.size() >= 5, qPrintable(steps.join(", ")));
        QCOMPARE(steps.first(), QStringLiteral("write import-pending.json"));
        QVERIFY(before != after);
        for (const auto& [mode, stop_with] : {std::pair{"crash", CRASH}, std::pair{"disk full", DISK_FULL}}) {
            for (int stop = 0; stop < steps.size(); ++stop) {
                const QString where =
                    QStringLiteral("stopped by a %1 before '%2'").arg(QLatin1String(mode), steps[stop]);
                Installation installation;
                const Told told = import_stopped(stop, stop_with);
                restart();
                QVERIFY2(!journal_exists(), qPrintable(where));
                QVERIFY2(vault::check_integrity(), qPrintable(where));
                const QStringList now = seen();
                QVERIFY2(now == before || now == after, qPrintable(where + ": " + now.join(", ")));
                if (told == Told::done)
                    QVERIFY2(now == after, qPrintable(where + ": told done, not in the store"));
                if (told == Told::failed)
                    QVERIFY2(now == before, qPrintable(where + ": told failed, yet in the store"));
                if (stop > 0 && QLatin1String(mode) == QLatin1String("crash"))
                    QVERIFY2(now == after, qPrintable(where + ": the commit point was passed"));
                // Importing the file again adds nothing more.
                formats::apply_import(formats::plan_import(fixture("lastpass.csv")));
                QVERIFY2(seen() == after, qPrintable(where + ", then imported again"));
            }
        }
    }

    void the_journal_is_sealed_and_private() {
        Installation installation;
        QCOMPARE(import_stopped(1, CRASH), Told::nothing);
        const QByteArray bytes = testing_support::raw_file("import-pending.json");
        QVERIFY(!bytes.isEmpty());
        QVERIFY(!bytes.startsWith('{') && !bytes.contains("hunter2"));
        struct stat status {};
        QCOMPARE(::stat(QFile::encodeName(vault::IMPORT_JOURNAL_FILE()).constData(), &status), 0);
        QCOMPARE(status.st_mode & 0777, mode_t(0600));
    }

    // A window that was open when another process died mid-import rolls it forward at its next
    // read, so its own next write keeps the import.
    void a_read_elsewhere_finishes_the_import_first() {
        QStringList after = seen_after_a_whole_import();
        Installation installation;
        QCOMPARE(import_stopped(2, CRASH), Told::nothing); // the vault made, its note and entry not yet
        vault::Vault().save_entry("new.example", "me", "pw2");
        QVERIFY(!journal_exists());
        QCOMPARE(seen(), after << QStringLiteral("entry new.example"));
    }

    void a_journal_that_does_not_open_is_left_and_told() {
        Installation installation;
        QCOMPARE(import_stopped(1, CRASH), Told::nothing);
        QByteArray damaged = testing_support::raw_file("import-pending.json");
        damaged[damaged.size() - 1] = char(damaged.back() ^ 1);
        testing_support::put_raw_file("import-pending.json", damaged);
        const QStringList before = seen();
        const std::optional<QString> problem = vault::finish_interrupted_import();
        QVERIFY(problem);
        QVERIFY2(problem->contains(QStringLiteral("import-pending.json")), qPrintable(*problem));
        restart(); // the unlock tells it too, and goes on
        QCOMPARE(seen(), before);
        QCOMPARE(testing_support::raw_file("import-pending.json"), damaged);
    }

    void the_wipe_removes_the_journal_with_the_entries() {
        Installation installation;
        QCOMPARE(import_stopped(1, CRASH), Told::nothing);
        vault::wipe_all();
        QVERIFY(!journal_exists());
    }

    void a_password_change_keeps_the_journal_readable() {
        const QStringList after = seen_after_a_whole_import();
        Installation installation;
        QCOMPARE(import_stopped(1, CRASH), Told::nothing);
        vault::set_master_password(QStringLiteral("new horse"));
        vault::forget_storage_key();
        QVERIFY(vault::verify_master_password(QStringLiteral("new horse")).ok);
        QCOMPARE(seen(), after);
    }
};

QTEST_GUILESS_MAIN(TestCoreImportCommit)
#include "test_core_import_commit.moc"
