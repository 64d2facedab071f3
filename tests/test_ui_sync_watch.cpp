#include "core/store.h"
#include "core/sync_merge.h"
#include "core/vault.h"
#include "support/dashboard_test_access.h"
#include "support/e2e_steps.h"
#include "support/login_test_access.h"
#include "support/store_files.h"
#include "support/test_home.h"
#include "ui/list/vault_group_header.h"
#include "ui/list/vault_list_view.h"
#include "ui/list/vault_row.h"
#include "ui/login/login.h"
#include "ui/main_window/dashboard.h"

#include <QLabel>
#include <QScrollBar>
#include <QtTest>

using namespace testing_support;
using core::Json;

namespace {

const QString COPY = QStringLiteral("vault.sync-conflict-20261221-101500-ABCDEFG.json");

// A home inside a tree that Syncthing syncs, with the key held.
struct SyncedHome {
    TestHome home;
    SyncedHome() {
        QDir(home.path()).mkpath(QStringLiteral(".stfolder"));
        hold_test_key();
    }
};

// The entry file as another computer wrote it, with one entry more, put beside ours as the sync
// tool's conflict copy (a temporary name first, then renamed, as the tool does).
void arrive_from_other_computer(const QString& site) {
    Json entries = core::vault::Vault().load();
    entries.push_back(Json{{"site", core::json::to_utf8(site)},
                           {"username", "bob"},
                           {"password", "pw"},
                           {"vault_id", "not_stored_yet"},
                           {"created", 1766260000},
                           {"id", "0123456789abcdef"}});
    const QByteArray sealed = core::store::seal_json(core::vault::VAULT_FILE(), entries, 4);
    put_raw_file(QStringLiteral(".syncthing.copy.tmp"), sealed);
    QVERIFY(QFile::rename(core::store::data_file(QStringLiteral(".syncthing.copy.tmp")),
                          core::store::data_file(COPY)));
}

// A synced home whose master password went from "first" to "second" after a copy sealed under
// the first came in; locked.
void copy_came_before_a_password_change(const TestHome& home) {
    QDir(home.path()).mkpath(QStringLiteral(".stfolder"));
    core::vault::set_master_password(QStringLiteral("first"));
    core::vault::Vault();
    arrive_from_other_computer(QStringLiteral("laptop.example"));
    core::vault::set_master_password(QStringLiteral("second"));
    core::store::forget_storage_key();
}

QLabel* notice_of(const ui::Dashboard& dash) {
    for (QLabel* label : dash.findChildren<QLabel*>())
        if (label->text().startsWith(QStringLiteral("Merged changes")))
            return label;
    return nullptr;
}

} // namespace

class TestUiSyncWatch : public QObject {
    Q_OBJECT
private slots:
    void a_change_from_another_computer_is_merged_and_listed_where_the_list_stood() {
        SyncedHome home;
        const Json work = core::vault::create_group(QStringLiteral("Work"));
        for (int i = 0; i < 30; ++i)
            core::vault::Vault().save_entry(QStringLiteral("site-%1.example").arg(i), "ann", "pw",
                                            core::json::text(work, "id"));
        ui::Dashboard dash;
        dash.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dash));
        open_vault(dash, listed<ui::VaultGroupHeader>(dash).first());
        dash.vault_list->verticalScrollBar()->setValue(200);
        QCOMPARE(dash.vault_list->verticalScrollBar()->value(), 200); // the open vault is that long

        arrive_from_other_computer(QStringLiteral("laptop.example"));
        // Picked up by the folder watch once the folder has settled (the wait bounds a hang only).
        QTRY_VERIFY_WITH_TIMEOUT(notice_of(dash) != nullptr && notice_of(dash)->isVisible(), 20000);
        QCOMPARE(notice_of(dash)->text(),
                 QStringLiteral("Merged changes from another computer: 1 added, 0 changed, 0 deleted"));
        QCOMPARE(core::sync::conflict_copies(), std::vector<QString>());
        QCOMPARE(ui::DashboardTestAccess::count(dash), QStringLiteral("31 entries"));
        QCOMPARE(dash.vault_list->verticalScrollBar()->value(), 200);
        QVERIFY(!listed<ui::VaultRow>(dash).isEmpty()); // its rows still show: it is still open
        QVERIFY(core::vault::check_integrity());
    }

    // After the unlock the login window asks once for the earlier password; a wrong one is
    // refused, an empty field goes on and the copy waits.
    void a_copy_under_the_earlier_password_asks_for_it_at_the_unlock_data() {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<int>("copies_left");
        QTest::newRow("given") << QStringList{"first"} << 0;
        QTest::newRow("given after a wrong one") << QStringList{"wrong", "first"} << 0;
        QTest::newRow("left empty: it waits") << QStringList{""} << 1;
    }
    void a_copy_under_the_earlier_password_asks_for_it_at_the_unlock() {
        QFETCH(QStringList, answers);
        QFETCH(int, copies_left);
        TestHome home;
        copy_came_before_a_password_change(home);
        ui::LoginWindow login;
        QSignalSpy unlocked(&login, &ui::LoginWindow::unlocked);
        type_and_unlock(login, QStringLiteral("second"));
        for (const QString& answer : answers) {
            QCOMPARE(unlocked.count(), 0);
            QVERIFY(login.pwd->text().isEmpty());
            type_and_unlock(login, answer);
        }
        QCOMPARE(unlocked.count(), 1);
        QCOMPARE(int(core::sync::conflict_copies().size()), copies_left);
        QCOMPARE(core::vault::Vault().load().size(), std::size_t(1 - copies_left));
    }
};

QTEST_MAIN(TestUiSyncWatch)
#include "test_ui_sync_watch.moc"
