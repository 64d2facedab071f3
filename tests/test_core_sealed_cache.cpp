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
