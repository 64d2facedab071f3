// A master-password change stopped at each of its steps, as a crash would stop it: after the
// restart exactly one of the two passwords unlocks, and everything from before opens under it.
#include "core/crash_points.h"
#include "core/notes.h"
#include "core/store.h"
#include "core/vault.h"
#include "support/crash_steps.h"
#include "support/store_files.h"
#include "support/test_home.h"

#include <QDir>
#include <QtTest>
#include <map>

namespace vault = core::vault;

namespace {

const QString OLD_PASSWORD = QStringLiteral("old password");
const QString NEW_PASSWORD = QStringLiteral("new password");

using Files = std::map<QString, QByteArray>;
using testing_support::Crash;
using testing_support::StepCounter;

Files files_of(const QString& dir) {
    Files files;
    for (const QString& name : QDir(dir).entryList(QDir::Files | QDir::Hidden))
        files[name] = testing_support::read_raw(QDir(dir).filePath(name));
    return files;
}

void put_back(const QString& dir, const Files& files) {
    for (const QString& name : QDir(dir).entryList(QDir::Files | QDir::Hidden))
        QVERIFY(QFile::remove(QDir(dir).filePath(name)));
    for (const auto& [name, bytes] : files)
        testing_support::write_raw(QDir(dir).filePath(name), bytes);
}

// Everything the store holds that a lost key would make unreadable.
struct Contents {
    core::Json entries;
    core::Json history;
    core::Json notes;
    bool operator==(const Contents&) const = default;
};

Contents contents() {
    return {vault::Vault().load(), vault::load_history(), core::notes::get_notes()};
}

// A restart followed by one unlock attempt with each password; the one that worked.
QString unlock_after_restart() {
    core::store::forget_storage_key();
    QString unlocked;
    for (const QString& password : {OLD_PASSWORD, NEW_PASSWORD}) {
        if (vault::verify_master_password(password).ok) {
            if (!unlocked.isEmpty())
                return QStringLiteral("both");
            unlocked = password;
        }
    }
    return unlocked;
}

QStringList side_files(const QString& dir) {
    return QDir(dir).entryList({QStringLiteral("*.rekey")}, QDir::Files | QDir::Hidden);
}

} // namespace

class TestCorePasswordChange : public QObject {
    Q_OBJECT

    testing_support::TestHome* _home = nullptr;
    core::crypto::Key _old_key;
    Files _before;
    Contents _contents;

    // Puts the installation back to its state before the change, unlocked with the old password.
    void restore() {
        put_back(_home->data_dir(), _before);
        core::store::hold_storage_key(_old_key);
    }

private slots:
    void initTestCase() {
        _home = new testing_support::TestHome;
        vault::set_master_password(OLD_PASSWORD);
        const vault::Vault store;
        store.save_entry(QStringLiteral("github.com"), QStringLiteral("me"), QStringLiteral("gh-secret"));
        store.save_entry(QStringLiteral("mail.example"), QString(), QStringLiteral("mail-secret"));
        vault::add_to_history(QStringLiteral("first generated"));
        vault::add_to_history(QStringLiteral("second generated"));
        core::notes::save_note(QStringLiteral("0123456789abcdef"), QStringLiteral("Wifi"),
                               QStringLiteral("pass"));
        _old_key = core::store::storage_key();
        _contents = contents();
        QCOMPARE(_contents.entries.size(), std::size_t{2});
        QCOMPARE(_contents.history.size(), std::size_t{2});
        QCOMPARE(_contents.notes.size(), std::size_t{1});
        _before = files_of(_home->data_dir());
    }

    void cleanupTestCase() { delete _home; }

    void crash_at_every_step_keeps_one_password_and_all_data() {
        QStringList steps;
        {
            restore();
            const StepCounter counter;
            vault::set_master_password(NEW_PASSWORD);
            steps = counter.steps;
        }
        // Three side files, the commit, three moves and the syncs between them.
        QCOMPARE(steps.size(), 10);
        const int commit = static_cast<int>(steps.indexOf(QStringLiteral("write config.json")));
        QVERIFY(commit > 0);

        for (int stop = 0; stop <= steps.size(); ++stop) {
            const QString step = stop < steps.size() ? steps[stop] : QStringLiteral("(none)");
            restore();
            {
                const StepCounter counter(stop);
                try {
                    vault::set_master_password(NEW_PASSWORD);
                    QCOMPARE(stop, steps.size());
                } catch (const Crash&) {
                }
            }
            // Start-up reads; it changes nothing.
            core::store::forget_storage_key();
            const Files after_crash = files_of(_home->data_dir());
            QVERIFY(vault::has_master_password());
            QCOMPARE(files_of(_home->data_dir()), after_crash);

            const QString expected = stop <= commit ? OLD_PASSWORD : NEW_PASSWORD;
            if (unlock_after_restart() != expected)
                QFAIL(qPrintable(
                    QStringLiteral("stopped before '%1': %2 did not unlock alone").arg(step, expected)));
            QVERIFY2(contents() == _contents, qPrintable(step));
            QVERIFY2(side_files(_home->data_dir()).isEmpty(), qPrintable(step));
        }
    }

    void crash_while_finishing_is_finished_by_the_next_unlock() {
        // Stopped right after the commit, then stopped again at each step of finishing it.
        QStringList finishing;
        for (int stop = -1; stop < 0 || stop < finishing.size(); ++stop) {
            restore();
            {
                const StepCounter counter(6); // after the commit and its sync, before the first move
                QVERIFY_THROWS_EXCEPTION(Crash, vault::set_master_password(NEW_PASSWORD));
            }
            QCOMPARE(side_files(_home->data_dir()).size(), 3);
            core::store::forget_storage_key();
            {
                const StepCounter counter(stop);
                try {
                    QVERIFY(vault::verify_master_password(NEW_PASSWORD).ok);
                } catch (const Crash&) {
                }
                if (stop < 0)
                    finishing = counter.steps;
            }
            QCOMPARE(unlock_after_restart(), NEW_PASSWORD);
            QCOMPARE(contents(), _contents);
            QVERIFY(side_files(_home->data_dir()).isEmpty());
        }
        QCOMPARE(finishing.size(), 4); // three moves and a sync
    }

    void unlock_removes_side_files_of_a_change_that_never_committed() {
        restore();
        {
            const StepCounter counter(3); // the side files are written, the commit is not
            QVERIFY_THROWS_EXCEPTION(Crash, vault::set_master_password(NEW_PASSWORD));
        }
        QCOMPARE(side_files(_home->data_dir()).size(), 3);
        core::store::forget_storage_key();
        QVERIFY(vault::verify_master_password(OLD_PASSWORD).ok);
        QVERIFY(side_files(_home->data_dir()).isEmpty());
        QCOMPARE(contents(), _contents);
    }
};

QTEST_GUILESS_MAIN(TestCorePasswordChange)
#include "test_core_password_change.moc"
