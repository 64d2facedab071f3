#include "core/entries_read_ahead.h"
#include "core/sealed_cache.h"
#include "core/store.h"
#include "core/vault.h"
#include "support/store_files.h"
#include "support/test_home.h"

#include <QtTest>

using core::Json;
using core::vault::Vault;

namespace {

// vault.json as another program writes it: in place, keeping the file's identity and size, and
// dated later than what was read.
void write_in_place(const Json& entries) {
    const QString path = core::store::data_file(QStringLiteral("vault.json"));
    const QDateTime before = QFileInfo(path).lastModified();
    testing_support::put_raw_file(QStringLiteral("vault.json"), core::store::seal_json(path, entries, 4));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(before.addSecs(1), QFileDevice::FileModificationTime));
}

Json one_entry(const char* site) {
    return Json::array({Json{{"site", site},
                             {"username", "u"},
                             {"password", "p"},
                             {"vault_id", "not_stored_yet"},
                             {"created", 1766260000},
                             {"id", "0123456789abcdef"}}});
}

QString first_site(const Json& entries) {
    return core::json::text(entries.at(0), "site");
}

} // namespace

class TestCoreSealedCache : public QObject {
    Q_OBJECT
private slots:
    // Read twice, an unchanged file is opened once; a change from outside shows at the next read,
    // whether it replaced the file or rewrote it in place.
    void an_outside_change_shows() {
        testing_support::TestHome home;
        testing_support::hold_test_key();
        const Vault vault;
        vault.save_entry(QStringLiteral("first.com"), QStringLiteral("u"), QStringLiteral("p"));
        const auto read = vault.load_shared();
        QCOMPARE(vault.load_shared().get(), read.get());

        Vault().save_entry(QStringLiteral("second.com"), QStringLiteral("u"), QStringLiteral("p"));
        QCOMPARE(vault.load_shared()->size(), std::size_t(2));

        write_in_place(one_entry("aaa.com"));
        QCOMPARE(first_site(*vault.load_shared()), QStringLiteral("aaa.com"));
        write_in_place(one_entry("bbb.com"));
        QCOMPARE(first_site(*vault.load_shared()), QStringLiteral("bbb.com"));
    }

    // A read while the unlock's read-ahead is under way waits for it rather than opens the file a
    // second time: both end with the one content, which the cache then holds.
    void a_read_beside_the_read_ahead_shares_its_content() {
        testing_support::TestHome home;
        testing_support::hold_test_key();
        const Vault vault;
        Json entries = Json::array();
        for (int i = 0; i < 2000; ++i)
            entries.push_back(one_entry("many.com").at(0));
        vault._write(entries);
        for (int round = 0; round < 20; ++round) {
            write_in_place(entries); // a new stamp: nothing of it is cached yet
            std::shared_ptr<const Json> read;
            {
                const core::vault::EntriesReadAhead read_ahead;
                read = vault.load_shared();
            }
            QCOMPARE(read->size(), std::size_t(2000));
            QCOMPARE(vault.load_shared().get(), read.get());
        }
    }

    // A read-ahead that fails leaves nothing behind: the caller's own read meets the failure and
    // tells it, and reads again once the file is mended.
    void a_failed_read_ahead_leaves_the_caller_to_tell_it() {
        testing_support::TestHome home;
        testing_support::hold_test_key();
        const Vault vault;
        vault.save_entry(QStringLiteral("kept.com"), QStringLiteral("u"), QStringLiteral("p"));
        const QByteArray good = testing_support::raw_file(QStringLiteral("vault.json"));
        testing_support::put_raw_file(QStringLiteral("vault.json"), QByteArray("{ not sealed, not JSON"));
        {
            const core::vault::EntriesReadAhead read_ahead;
            QVERIFY_THROWS_EXCEPTION(core::StoreError, vault.load_shared());
        }
        QVERIFY_THROWS_EXCEPTION(core::StoreError, vault.load_shared());
        testing_support::put_raw_file(QStringLiteral("vault.json"), good);
        QCOMPARE(first_site(*vault.load_shared()), QStringLiteral("kept.com"));
    }

    // The lock forgets what was opened with the key: nothing is read without one.
    void the_lock_clears_it() {
        testing_support::TestHome home;
        testing_support::hold_test_key();
        const Vault vault;
        vault.save_entry(QStringLiteral("kept.com"), QStringLiteral("u"), QStringLiteral("p"));
        const auto before = vault.load_shared();
        core::store::forget_storage_key();
        QVERIFY_THROWS_EXCEPTION(core::StoreError, vault.load_shared());
        testing_support::hold_test_key();
        const auto after = vault.load_shared();
        QVERIFY(after.get() != before.get());
        QCOMPARE(first_site(*after), QStringLiteral("kept.com"));
    }
};

QTEST_MAIN(TestCoreSealedCache)
#include "test_core_sealed_cache.moc"
