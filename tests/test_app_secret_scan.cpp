// Secrets do not outlive the lock: a scan of this process's readable memory after a lock finds no
// copy of the master password, of an entry password that was copied, or of the storage key.
// ctest runs it with MALLOC_PERTURB_ set and glibc's small-block cache off, so every freed heap
// block is overwritten by the allocator and what the scan finds is held by something still alive
// (or lies outside the heap). Run by hand without them, it lists what freed memory still holds.
#include "app/session.h"
#include "app/update_check.h"
#include "core/store.h"
#include "core/vault_entries.h"
#include "core/vault_settings.h"
#include "support/dashboard_test_access.h"
#include "support/e2e_steps.h"
#include "support/memory_scan.h"
#include "support/test_home.h"
#include "ui/kit/clipboard.h"
#include "ui/kit/secret_text.h"
#include "ui/login/login.h"
#include "ui/main_window/dashboard.h"

#include <QApplication>
#include <QPointer>
#include <QRandomGenerator>
#include <QtTest>

namespace {

using testing_support::MaskedSecret;

// A secret made at run time, so that no copy of it sits in the program file.
QString random_secret(const QString& prefix) {
    QString text = prefix;
    for (int i = 0; i < 20; ++i)
        text.append(QChar(u'a' + QRandomGenerator::global()->bounded(26)));
    return text;
}

QString describe(const QList<testing_support::MemoryHit>& hits) {
    QStringList lines;
    for (const testing_support::MemoryHit& hit : hits)
        lines << QStringLiteral("%1 at 0x%2 in %3").arg(hit.secret).arg(hit.address, 0, 16).arg(hit.region);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

class TestAppSecretScan : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { app::update::set_feed_url(QUrl()); }

    void no_secret_outlives_the_lock() {
        testing_support::TestHome home;
        QList<MaskedSecret> secrets;
        {
            QString master = random_secret(QStringLiteral("master-"));
            QString entry = random_secret(QStringLiteral("entry-"));
            secrets << MaskedSecret::both_encodings(QStringLiteral("master password"), master)
                    << MaskedSecret::both_encodings(QStringLiteral("copied entry password"), entry);
            core::vault::set_master_password(master);
            core::vault::Vault().save_entry(QStringLiteral("example.org"), QStringLiteral("me"), entry);
            ui::secret_text::wipe(entry);
            core::vault::forget_storage_key();

            app::Session session;
            session.start();
            testing_support::type_and_unlock(*session.login_window(), master);
            ui::secret_text::wipe(master);
            QPointer<ui::Dashboard> main = session.main_window();
            QVERIFY(main);
            const core::crypto::Key& key = core::store::storage_key();
            const MaskedSecret storage_key(QStringLiteral("storage key"), key.bytes.data(), key.bytes.size());
            // The scan finds a secret that is held: the key, while unlocked.
            QVERIFY(!testing_support::scan_own_memory({storage_key}).isEmpty());
            secrets << storage_key;

            main->generate();
            {
                QString copied = core::json::text(main->vault.load().at(0), "password");
                ui::clipboard::copy_secret(copied); // as the entry row's Copy does
                ui::secret_text::wipe(copied);
            }
            ui::DashboardTestAccess::logout(*main); // the idle lock
            QTRY_VERIFY(main.isNull());
            // A little later: whatever the windows left for the event loop to delete is gone.
            for (int i = 0; i < 10; ++i) {
                QCoreApplication::processEvents();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
            QVERIFY(session.login_window());

            const QList<testing_support::MemoryHit> hits = testing_support::scan_own_memory(secrets);
            if (!hits.isEmpty())
                qInfo().noquote() << "found after the lock:\n" << describe(hits);
            if (qEnvironmentVariableIsSet("MALLOC_PERTURB_") && qEnvironmentVariableIsSet("GLIBC_TUNABLES"))
                QVERIFY2(hits.isEmpty(), qPrintable(describe(hits)));
        }
    }
};

QTEST_MAIN(TestAppSecretScan)
#include "test_app_secret_scan.moc"
