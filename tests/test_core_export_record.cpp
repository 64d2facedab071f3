// The plaintext export's temporary copy never outlives a crash by more than the next start, and a
// failed export says why and leaves neither the copy nor its record.
#include "core/export_record.h"
#include "core/store.h"
#include "core/vault.h"
#include "support/crash_steps.h"
#include "support/store_files.h"
#include "support/test_home.h"

#include <QDir>
#include <QtTest>
#include <cerrno>
#include <cstring>

namespace vault = core::vault;
using testing_support::read_raw;
using testing_support::write_raw;

namespace {

// The files of a folder other than the store's own.
QStringList files_in(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden);
}

} // namespace

class TestCoreExportRecord : public QObject {
    Q_OBJECT
private slots:
    void a_crash_while_exporting_leaves_no_plaintext_after_the_next_start() {
        testing_support::TestHome home;
        testing_support::hold_test_key();
        vault::Vault().save_entry("a.com", "ann", "secret");
        const QString target = QDir(home.path()).filePath(QStringLiteral("backup.json"));
        write_raw(target, "old export");
        QString temp;
        {
            // A crash runs no clean-up: what the folder held at the stop is put back afterwards.
            QByteArray record;
            const testing_support::StepCounter counter(0, [&] {
                record = testing_support::raw_file("export-in-progress.json");
                temp = core::json::text(core::json::parse(record), "temporary");
                throw testing_support::Crash{};
            });
            QVERIFY_THROWS_EXCEPTION(testing_support::Crash, vault::Vault().export_json(target));
            QCOMPARE(counter.steps, QStringList());
            write_raw(temp, "{\"entries\": [\"secret\"]}");
            testing_support::put_raw_file("export-in-progress.json", record);
        }
        QCOMPARE(QFileInfo(temp).absolutePath(), home.path()); // beside the export, not in the store
        vault::remove_leftover_export();
        QVERIFY(!QFileInfo::exists(temp));
        QVERIFY(!QFileInfo::exists(vault::EXPORT_RECORD_FILE()));
        QCOMPARE(read_raw(target), QByteArray("old export"));
        vault::remove_leftover_export(); // nothing left: nothing to do
    }

    void a_record_names_nothing_but_a_temporary_file() {
        testing_support::TestHome home;
        const QString precious = QDir(home.path()).filePath(QStringLiteral("precious.json"));
        write_raw(precious, "keep");
        testing_support::put_raw_file("export-in-progress.json",
                                      "{\"temporary\": \"" + precious.toUtf8() + "\"}");
        vault::remove_leftover_export();
        QCOMPARE(read_raw(precious), QByteArray("keep"));
        QVERIFY(!QFileInfo::exists(vault::EXPORT_RECORD_FILE()));
    }

    void a_failed_export_says_why_and_leaves_nothing() {
        testing_support::TestHome home;
        testing_support::hold_test_key();
        vault::Vault().save_entry("a.com", "ann", "secret");
        // The record's file and folder syncs pass; the export's own sync fails.
        static int syncs;
        syncs = 0;
        core::store::set_sync_function([](int) {
            if (++syncs < 3)
                return 0;
            errno = EIO;
            return -1;
        });
        QString failure;
        const QString target = QDir(home.path()).filePath(QStringLiteral("backup.json"));
        const bool exported = vault::Vault().export_json(target, &failure);
        core::store::set_sync_function(nullptr);
        QVERIFY(!exported);
        QCOMPARE(failure, "Cannot write backup.json: " + QString::fromLocal8Bit(std::strerror(EIO)));
        QVERIFY(!QFileInfo::exists(vault::EXPORT_RECORD_FILE()));
        QCOMPARE(files_in(home.path()), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestCoreExportRecord)
#include "test_core_export_record.moc"
