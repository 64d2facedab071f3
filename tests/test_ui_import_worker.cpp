#include "core/store.h"
#include "core/vault.h"
#include "support/dashboard_test_access.h"
#include "support/modal_answer.h"
#include "support/store_files.h"
#include "support/test_home.h"
#include "ui/dialogs/import_progress_dialog.h"
#include "ui/dialogs/message_dialog.h"
#include "ui/kit/dialog_run.h"
#include "ui/kit/file_chooser.h"
#include "ui/main_window/dashboard.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QtTest>

using ui::DashboardTestAccess;
using namespace testing_support;

namespace {

constexpr int LARGE = 200000;
// Long enough for the large import on a slow, busy machine; nothing here asserts how long it took.
constexpr int IMPORT_WAIT_MS = 120000;

struct Home {
    TestHome home;
    Home() { hold_test_key(); }

    // A bare array of `count` entries, each new to the store.
    QString import_file(int count) const {
        QByteArray text = "[";
        for (int i = 0; i < count; ++i) {
            if (i)
                text += ',';
            text += R"({"site": "site)" + QByteArray::number(i) + R"(.example", "password": "p)" +
                    QByteArray::number(i) + "\"}";
        }
        text += ']';
        const QString path = home.path() + QStringLiteral("/import.json");
        write_raw(path, text);
        return path;
    }
};

// The window over the running import, once it is up.
QPointer<ui::ImportProgressDialog> progress_window(ui::Dashboard& dash) {
    QPointer<ui::ImportProgressDialog> shown;
    const auto visible = [&] {
        for (ui::ImportProgressDialog* window : dash.findChildren<ui::ImportProgressDialog*>())
            if (window->isVisible())
                shown = window;
        return shown != nullptr;
    };
    if (!QTest::qWaitFor(visible))
        return {};
    return shown;
}

// A store with one entry and, over its window, a large import just started.
struct RunningImport {
    Home h;
    QByteArray before;
    ui::Dashboard dash;
    QPointer<ui::ImportProgressDialog> progress;

    RunningImport() : before(kept_store()) {
        dash.show();
        ui::file_chooser::queue_answer(h.import_file(LARGE));
        DashboardTestAccess::import_vault(dash);
        progress = progress_window(dash);
    }

    // Saves the one entry; the store's bytes then.
    static QByteArray kept_store() {
        core::vault::Vault().save_entry(QStringLiteral("kept"), QString(), QStringLiteral("1"));
        return raw_file(QStringLiteral("vault.json"));
    }
};

} // namespace

class TestUiImportWorker : public QObject {
    Q_OBJECT

private slots:
    // The window keeps turning while the worker imports: a timer of its event loop fires while
    // the import's window is still up, and the counts are those of the import.
    void a_large_import_leaves_the_window_turning() {
        Home h;
        core::vault::Vault vault;
        vault.save_entry(QStringLiteral("site0.example"), QString(), QStringLiteral("p0"));
        ui::Dashboard dash;
        dash.show();
        ui::file_chooser::queue_answer(h.import_file(LARGE));
        int ticks_while_importing = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&] {
            if (dash.findChild<ui::ImportProgressDialog*>())
                ++ticks_while_importing;
        });
        ticker.start(0);
        DashboardTestAccess::import_vault(dash);
        QPointer<ui::ImportProgressDialog> progress = progress_window(dash);
        QVERIFY(progress);
        QVERIFY(QTest::qWaitFor([&] { return !progress || !progress->isVisible(); }, IMPORT_WAIT_MS));
        QVERIFY(ticks_while_importing > 0);
        // The file is read; the preview is up by now and is answered here, the helper's wait being
        // shorter than the import. Then the write runs behind its own progress window.
        QPointer<ui::MessageDialog> preview;
        QVERIFY(QTest::qWaitFor(
            [&] {
                return (preview = qobject_cast<ui::MessageDialog*>(QApplication::activeModalWidget())) !=
                       nullptr;
            },
            IMPORT_WAIT_MS));
        QCOMPARE(preview->windowTitle(), QStringLiteral("Import"));
        button_with_text(preview, QStringLiteral("Import"))->click();
        ticks_while_importing = 0;
        progress = progress_window(dash);
        QVERIFY(progress);
        QVERIFY(QTest::qWaitFor([&] { return !progress || !progress->isVisible(); }, IMPORT_WAIT_MS));
        ticker.stop();
        QVERIFY(ticks_while_importing > 0);
        // The outcome is up by now; it is read and closed here.
        ui::MessageDialog* message = nullptr;
        QVERIFY(QTest::qWaitFor(
            [&] {
                message = qobject_cast<ui::MessageDialog*>(QApplication::activeModalWidget());
                return message && message->windowTitle() == QStringLiteral("Import Complete");
            },
            IMPORT_WAIT_MS));
        QVERIFY(message);
        QCOMPARE(message->text(),
                 QStringLiteral("Imported %1 entries.\nSkipped 1 (duplicates or invalid).").arg(LARGE - 1));
        message->accept();
        QCOMPARE(DashboardTestAccess::count(dash), QStringLiteral("%1 entries").arg(LARGE));
    }

    // Cancel (here Escape) stops the import: the store's bytes stay as they were, and no outcome
    // is told.
    void a_cancelled_import_writes_nothing() {
        RunningImport running;
        QVERIFY(running.progress);
        QTest::keyClick(running.progress, Qt::Key_Escape);
        QVERIFY(QTest::qWaitFor([&] { return !running.progress || !running.progress->isVisible(); },
                                IMPORT_WAIT_MS));
        QCoreApplication::processEvents();
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(raw_file(QStringLiteral("vault.json")), running.before);
        QCOMPARE(core::vault::Vault().load().size(), std::size_t(1));
    }

    // A lock during an import stops the worker and waits for it before it returns: nothing is
    // written then or afterwards, and the import's window is gone.
    void a_lock_stops_the_import_before_the_key_goes() {
        RunningImport running;
        QVERIFY(running.progress);
        running.dash.lock();
        ui::end_open_dialogs(&running.dash); // as the session does next
        core::store::forget_storage_key();
        QCOMPARE(raw_file(QStringLiteral("vault.json")), running.before);
        QVERIFY(!running.progress || !running.progress->isVisible());
        QCoreApplication::processEvents();
        QCOMPARE(raw_file(QStringLiteral("vault.json")), running.before);
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(TestUiImportWorker)
#include "test_ui_import_worker.moc"
