// Two processes on one data folder. The test program starts copies of itself as the other
// process: `--writer TAG COUNT` saves, deletes and creates in a loop, `--hold-lock` takes the
// folder's lock and waits to be killed, `--change-password OLD NEW` changes the master password.

#include "core/deletions.h"
#include "core/folder_lock.h"
#include "core/notes.h"
#include "core/store.h"
#include "core/vault.h"
#include "support/store_files.h"
#include "support/test_home.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QProcess>
#include <QtTest>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <map>
#include <sys/file.h>
#include <unistd.h>

using core::Json;
using namespace core::vault;
namespace json = core::json;

namespace {

constexpr int WRITES = 30; // per writer and kind; without the lock two writers lost some at this size
// A pass deletes its entry and group again when i is a multiple of this, starting with i = 0.
constexpr int DELETE_EVERY = 5;

// Serves as entry site, note title and group name alike. The tag keeps the two writers apart, and
// the ending keeps a-1.example from being a prefix of a-10.example, so a prefix count on a full
// name matches one item only.
QString site_of(const QString& tag, int i) {
    return QStringLiteral("%1-%2.example").arg(tag).arg(i);
}

// Note ids of their own per writer: 16 hex digits, the writer's tag (a hex digit) leading.
QString note_id(const QString& tag, int i) {
    // The number is padded to 15 decimal digits, which are also valid hex digits: tag a with i =
    // 12 gives a000000000000012.
    return tag + QStringLiteral("%1").arg(i, 15, 10, QLatin1Char('0'));
}

// Body of a writer child. It is a fresh process, so it has to take the test key itself. An
// exception that escapes ends the process abnormally, which finished_cleanly reports to the
// parent.
int run_writer(const QString& tag, int count) {
    testing_support::hold_test_key();
    const Vault vault;
    for (int i = 0; i < count; ++i) {
        vault.save_entry(site_of(tag, i), QStringLiteral("u"), QStringLiteral("p"));
        core::notes::save_note(note_id(tag, i), site_of(tag, i), QStringLiteral("body"));
        const QString group = json::text(create_group(site_of(tag, i)), "id");
        if (i % DELETE_EVERY != 0)
            continue;
        // The entry is found again by its site, which no other writer uses, while the list may
        // already hold entries of the other process. Notes are not deleted here, so all of them
        // should remain at the end.
        for (const Json& entry : vault.load())
            if (json::text(entry, "site") == site_of(tag, i))
                vault.delete_entry(json::text(entry, "id"), entry);
        delete_group(group);
    }
    return 0;
}

// The line is printed only once the lock is held, so a parent that has read it knows the lock is
// taken. Standard output is a pipe here and would be buffered, hence the flush.
int run_lock_holder() {
    const core::store::FolderLock lock;
    std::puts("locked");
    std::fflush(stdout);
    std::getchar(); // until killed
    return 0;
}

int run_password_change(const QString& old_password, const QString& new_password) {
    // The old password has to be verified before the new one is set. A wrong one ends the child
    // with code 2, which finished_cleanly treats as failure.
    if (!verify_master_password(old_password).ok)
        return 2;
    set_master_password(new_password);
    return 0;
}

// Starts this program again with `arguments`, in the current HOME.
std::unique_ptr<QProcess> start_child(const QStringList& arguments) {
    auto child = std::make_unique<QProcess>();
    child->setProgram(QCoreApplication::applicationFilePath());
    child->setArguments(arguments);
    child->setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    // Errors of the child show up in the test's own output, while its standard output stays
    // readable through the QProcess, as the lock test needs.
    child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child->start();
    return child;
}

// False on a timeout of two minutes, on a crash or kill, and on a nonzero exit code.
bool finished_cleanly(QProcess& child) {
    return child.waitForFinished(120000) && child.exitStatus() == QProcess::NormalExit &&
           child.exitCode() == 0;
}

// Whether another process holds the folder's lock now (a probe that never waits).
bool lock_is_held_elsewhere() {
    // A lock taken with flock belongs to the open file description, so this separate open competes
    // with any other holder. A lock file that cannot be opened counts as not held.
    const int fd = ::open(QFile::encodeName(core::store::lock_file()).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Only EWOULDBLOCK means that someone else has the lock; other errors do not count. If the
    // probe does get the lock, closing the descriptor releases it at once.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

// Snapshot of the data folder's top level, hidden files included, from file name to content.
// Comparing two snapshots reveals added, removed and changed files.
std::map<QString, QByteArray> folder_files() {
    std::map<QString, QByteArray> files;
    QDirIterator it(core::store::data_dir(), QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        const QString path = it.next();
        files[QFileInfo(path).fileName()] = testing_support::read_raw(path);
    }
    return files;
}

int count_with_prefix(const Json& list, const char* key, const QString& prefix) {
    int n = 0;
    for (const Json& item : list)
        n += json::text(item, key).startsWith(prefix) ? 1 : 0;
    return n;
}

} // namespace

class TestCoreConcurrency : public QObject {
    Q_OBJECT
private slots:
    void two_writers_on_one_folder_lose_nothing() {
        testing_support::TestHome home;
        testing_support::hold_test_key();
        { const Vault vault; }
        // Both children are started before either is waited for, so that their loops overlap.
        auto first = start_child({"--writer", "a", QString::number(WRITES)});
        auto second = start_child({"--writer", "b", QString::number(WRITES)});
        QVERIFY(finished_cleanly(*first));
        QVERIFY(finished_cleanly(*second));

        // Rounded up because i = 0 is deleted too: (30 + 5 - 1) / 5 = 6, for i = 0, 5, 10, 15, 20
        // and 25. That leaves 24 entries and 24 groups per writer.
        const int deleted = (WRITES + DELETE_EVERY - 1) / DELETE_EVERY;
        const Json entries = Vault().load();
        const Json notes = core::notes::get_notes();
        const Json groups = get_all_groups();
        for (const QString tag : {"a", "b"}) {
            QCOMPARE(count_with_prefix(entries, "site", tag + '-'), WRITES - deleted);
            QCOMPARE(count_with_prefix(notes, "id", tag), WRITES);
            QCOMPARE(count_with_prefix(groups, "name", tag + '-'), WRITES - deleted);
            // The totals could still match if one entry were missing and another doubled, so each
            // site is checked by itself.
            for (int i = 0; i < WRITES; ++i)
                QCOMPARE(count_with_prefix(entries, "site", site_of(tag, i)), i % DELETE_EVERY == 0 ? 0 : 1);
        }
        // One record for each deleted entry and each deleted group, from two writers: 4 * 6 = 24.
        QCOMPARE(core::deletions::load().size(), std::size_t(4 * deleted));
        QVERIFY(check_integrity());
    }

    void a_lock_left_by_a_killed_process_does_not_block() {
        testing_support::TestHome home;
        testing_support::hold_test_key();
        const Vault vault;
        auto holder = start_child({"--hold-lock"});
        QVERIFY(holder->waitForReadyRead(30000));
        QCOMPARE(holder->readLine().trimmed(), QByteArray("locked"));
        QVERIFY(lock_is_held_elsewhere());

        // A killed process runs no destructors, so its FolderLock is never released by code; the
        // kernel drops the lock as it closes the process's descriptors. Waiting for the exit makes
        // sure this has happened before the probe.
        holder->kill();
        QVERIFY(holder->waitForFinished(30000));
        QVERIFY(!lock_is_held_elsewhere());
        vault.save_entry("after.example", "u", "p");
        QCOMPARE(vault.load().size(), std::size_t(1));
    }

    // Another window changes the master password while this one is unlocked: this one's key no
    // longer belongs to the folder. Whatever it tries, it writes nothing, moves nothing aside and
    // says why; the new password then opens everything.
    void a_password_changed_elsewhere_stops_every_sealed_write_data() {
        // Each name must be a key of the operations map in the test, except import, which has a
        // branch of its own. An unknown name makes at() throw std::out_of_range, which the
        // StoreError handler does not catch.
        QTest::addColumn<QString>("operation");
        for (const char* op : {"save note", "delete note", "save entry", "delete entry", "edit entry",
                               "history", "delete vault", "import", "change password"})
            QTest::newRow(op) << QString(op);
    }
    void a_password_changed_elsewhere_stops_every_sealed_write() {
        QFETCH(QString, operation);
        testing_support::TestHome home;
        set_master_password("old");
        const Vault vault;
        vault.save_entry("kept.example", "u", "kept-password");
        core::notes::save_note("00000000000000aa", "Kept", "kept body");
        add_to_history("kept-generated");
        const QString work = json::text(create_group("Work"), "id");
        const Json shown = vault.load().at(0); // as the list shows it while the old key still opens it
        auto other = start_child({"--change-password", "old", "new"});
        QVERIFY(finished_cleanly(*other));
        // Taken after the child has finished, so its rewriting under the new password is part of
        // the baseline and any later difference comes from this process.
        const auto before = folder_files();

        const std::map<QString, std::function<void()>> operations{
            {"save note", [] { core::notes::save_note("00000000000000bb", "New", ""); }},
            {"delete note", [] { core::notes::delete_note("00000000000000aa"); }},
            {"save entry", [&] { vault.save_entry("new.example", "u", "p"); }},
            {"delete entry", [&] { vault.delete_entry(json::text(shown, "id"), shown); }},
            {"edit entry", [&] { vault.update_entry(json::text(shown, "id"), shown, "x", "y", "z"); }},
            {"history", [] { add_to_history("new-generated"); }},
            {"delete vault", [&] { delete_group(work); }},
            {"change password", [] { set_master_password("third"); }},
        };
        // Import reports the stale key through its result instead of throwing. Its source file is
        // written after the snapshot, so it must not lie among the files that folder_files lists.
        if (operation == "import") {
            const QString path = QDir(home.path()).filePath("import.json");
            testing_support::write_raw(path, R"([{"site": "in.example", "password": "p"}])");
            const ImportResult result = vault.import_json(path);
            QCOMPARE(result.imported, 0);
            QVERIFY(result.error && result.error->contains("changed in another window"));
        } else {
            try {
                operations.at(operation)();
                QFAIL("the stale key wrote");
            } catch (const core::StoreError& error) {
                // Checks the kind of error as well, so that a StoreError raised for some other
                // reason does not pass.
                QVERIFY(error.key_is_stale());
            }
        }
        QVERIFY(folder_files() == before);

        // The outdated key is dropped first; verifying the new password then unlocks the folder.
        // Reading an entry, a note and the history shows that all three kinds of data came through
        // the password change.
        core::store::forget_storage_key();
        QVERIFY(verify_master_password("new").ok);
        QCOMPARE(json::text(Vault().load().at(0), "password"), QStringLiteral("kept-password"));
        QCOMPARE(json::text(core::notes::get_notes().at(0), "body"), QStringLiteral("kept body"));
        QCOMPARE(json::text(load_history().at(0), "password"), QStringLiteral("kept-generated"));
    }
};

int main(int argc, char** argv) {
    // The application object has to exist first, since its arguments select the mode and
    // start_child asks it for the program's path.
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program name counts as an argument, so a mode with two values has size 4. The modes are
    // checked before the test run, because a child that fell through would start the tests instead
    // of doing its job. Other arguments go on to Qt Test.
    if (args.size() == 4 && args[1] == "--writer")
        return run_writer(args[2], args[3].toInt());
    if (args.size() == 2 && args[1] == "--hold-lock")
        return run_lock_holder();
    if (args.size() == 4 && args[1] == "--change-password")
        return run_password_change(args[2], args[3]);
    TestCoreConcurrency test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_core_concurrency.moc"
