#include "core/audit.h"
#include "core/vault.h"
#include "support/e2e_steps.h"
#include "support/pending_timers.h"
#include "support/store_files.h"
#include "support/test_home.h"
#include "support/vault_test_access.h"
#include "ui/dashboard.h"
#include "ui/dialogs/create_vault_dialog.h"
#include "ui/file_chooser.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>
#include <QtTest>

namespace ui {

class DashboardTestAccess {
public:
    static QLineEdit* search(Dashboard& d) { return d._search; }
    static QString count(Dashboard& d) { return d._entry_count->text(); }
    static void refresh(Dashboard& d) { d._refresh_vault(); }
    static void create_new_vault(Dashboard& d) { d._create_new_vault(); }
    static void import_vault(Dashboard& d) { d._import_vault(); }
    static void export_vault(Dashboard& d) { d._export_vault(); }
};

} // namespace ui

using ui::DashboardTestAccess;
using ui::VaultTestAccess;
using namespace testing_support;
using core::json::text;

namespace {

QStringList labels(const ui::Dashboard& dash) {
    QStringList texts;
    for (QLabel* label : listed<QLabel>(dash))
        texts << label->text();
    return texts;
}

void press(QWidget* widget, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mousePress(widget, button, Qt::NoModifier, QPoint(4, 4));
}

// Answers the next message box: checks its title and text, then presses its default button.
void expect_message(const QString& title, const QString& message) {
    when_modal([title, message](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), title);
        QCOMPARE(box->text(), message);
        box->accept();
    });
}

// Save to Vault of the generator panel, with a generated password in its field.
void save_generated(ui::Dashboard& dash, const QString& password) {
    dash.output->setText(password);
    dash.save_pwd();
}

// A home with an entry store and a main window over it.
struct Home {
    TestHome home;
    Home() { hold_test_key(); }
};

} // namespace

class TestUiVaultList : public QObject {
    Q_OBJECT

private slots:
    void empty_list_shows_the_first_run_text() {
        Home h;
        ui::Dashboard dash;
        QCOMPARE(DashboardTestAccess::count(dash), QStringLiteral("0 entries"));
        QCOMPARE(labels(dash), QStringList({QStringLiteral(
                                   "No passwords saved yet.\nGenerate one above and click Save to Vault.")}));
        QCOMPARE(listed<ui::VaultGroupHeader>(dash).size(), 0);

        // A new empty vault is listed; the empty default vault still is not.
        core::vault::create_group(QStringLiteral("Work"));
        DashboardTestAccess::refresh(dash);
        QCOMPARE(header_names(dash), QStringList({QStringLiteral("Work:0")}));
        QCOMPARE(dash.vault_l->indexOf(listed<QLabel>(dash).first()), 1);
    }

    void save_into_the_default_vault_and_into_a_new_one() {
        Home h;
        ui::Dashboard dash;
        when_modal([](QWidget* dialog) {
            auto* save = qobject_cast<ui::SaveToVaultDialog*>(dialog);
            QVERIFY(save);
            QCOMPARE(VaultTestAccess::selected(*save), core::vault::DEFAULT_VAULT_ID);
            VaultTestAccess::site(*save)->setText(QStringLiteral("github.com"));
            button_with_text(dialog, QStringLiteral("Save Password"))->click();
        });
        save_generated(dash, QStringLiteral("Gen3rated!"));
        QCOMPARE(DashboardTestAccess::count(dash), QStringLiteral("1 entry"));
        QCOMPARE(header_names(dash), QStringList({QStringLiteral("Not Stored Yet:1")}));

        when_modal([](QWidget* dialog) {
            auto* save = qobject_cast<ui::SaveToVaultDialog*>(dialog);
            VaultTestAccess::site(*save)->setText(QStringLiteral("mail"));
            VaultTestAccess::user(*save)->setText(QStringLiteral("me@example.org"));
            when_modal([](QWidget* create) {
                VaultTestAccess::name(*qobject_cast<ui::CreateVaultDialog*>(create))
                    ->setText(QStringLiteral("Personal"));
                button_with_text(create, QStringLiteral("Create Vault"))->click();
            });
            button_with_text(dialog, QStringLiteral("  + Create New Vault"))->click();
            button_with_text(dialog, QStringLiteral("Save Password"))->click();
        });
        save_generated(dash, QStringLiteral("Gen3rated!"));
        QCOMPARE(DashboardTestAccess::count(dash), QStringLiteral("2 entries"));
        QCOMPARE(header_names(dash),
                 QStringList({QStringLiteral("Not Stored Yet:1"), QStringLiteral("Personal:1")}));
        const core::Json saved = dash.vault.load().at(1);
        QCOMPARE(text(saved, "password"), QStringLiteral("Gen3rated!"));
        QCOMPARE(text(saved, "vault_id"), text(core::vault::get_all_groups()[1], "id"));
    }

    void search_counts_and_matches_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("sites");
        QTest::addColumn<QString>("count");
        QTest::newRow("trimmed and any case")
            << QStringLiteral("  GIT ") << QStringList({"GitHub", "gitlab", "Mail"})
            << QStringLiteral("3 entries");
        QTest::newRow("user name, one match")
            << QStringLiteral("alice") << QStringList({"GitHub"}) << QStringLiteral("1 entry");
        QTest::newRow("not the password")
            << QStringLiteral("hunter") << QStringList() << QStringLiteral("0 entries");
        QTest::newRow("vault unknown here")
            << QStringLiteral("orphan") << QStringList({"orphan.example"}) << QStringLiteral("1 entry");
    }

    void search_counts_and_matches() {
        QFETCH(QString, query);
        QFETCH(QStringList, sites);
        QFETCH(QString, count);
        Home h;
        core::vault::Vault vault;
        vault.save_entry(QStringLiteral("GitHub"), QStringLiteral("alice"), QStringLiteral("hunter2"));
        vault.save_entry(QStringLiteral("gitlab"), QStringLiteral("bob"), QStringLiteral("hunter3"));
        vault.save_entry(QStringLiteral("Mail"), QStringLiteral("GIThub-fan"), QStringLiteral("x"));
        vault.save_entry(QStringLiteral("orphan.example"), QString(), QStringLiteral("y"),
                         QStringLiteral("elsewhere"));
        ui::Dashboard dash;
        // The entry of a vault this installation lacks is neither listed nor counted when grouped.
        QCOMPARE(DashboardTestAccess::count(dash), QStringLiteral("3 entries"));

        DashboardTestAccess::search(dash)->setText(query);
        QCOMPARE(DashboardTestAccess::count(dash), count);
        QStringList found;
        for (ui::VaultRow* row : listed<ui::VaultRow>(dash))
            found << VaultTestAccess::info(*row)->findChildren<QLabel*>().at(1)->text();
        QCOMPARE(found, sites);
        QCOMPARE(listed<ui::VaultGroupHeader>(dash).size(), 0);
        QCOMPARE(labels(dash),
                 sites.isEmpty() ? QStringList({QStringLiteral("No entries found.")}) : QStringList());

        DashboardTestAccess::search(dash)->clear();
        QCOMPARE(DashboardTestAccess::count(dash), QStringLiteral("3 entries"));
        for (ui::VaultGroupHeader* header : listed<ui::VaultGroupHeader>(dash))
            QVERIFY(VaultTestAccess::collapsed(*header));
    }

    void header_reveals_rows_in_order_and_a_recollapse_stops_it() {
        Home h;
        core::vault::Vault vault;
        const QString work = text(core::vault::create_group(QStringLiteral("Work")), "id");
        for (const char* site : {"a", "b", "c"})
            vault.save_entry(QString::fromLatin1(site), QString(), QStringLiteral("pw"), work);
        ui::Dashboard dash;
        ui::VaultGroupHeader* header = listed<ui::VaultGroupHeader>(dash).first();
        QCOMPARE(listed<ui::VaultRow>(dash).size(), 0); // built when the vault first expands

        press(header, Qt::RightButton); // any button toggles
        QVERIFY(!VaultTestAccess::collapsed(*header));
        const QList<ui::VaultRow*> rows = listed<ui::VaultRow>(dash);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(dash.vault_l->indexOf(rows.first()), dash.vault_l->indexOf(header) + 1);
        QList<int> delays;
        for (QTimer* timer : pending_timers(header, QStringLiteral("rowReveal")))
            delays << timer->interval();
        QCOMPARE(delays, QList<int>({0, 45, 90}));
        for (ui::VaultRow* row : rows)
            QVERIFY(row->isHidden());

        QVERIFY(fire_next(header, QStringLiteral("rowReveal")));
        QVERIFY(!rows[0]->isHidden());
        QVERIFY(rows[1]->isHidden() && rows[2]->isHidden());
        QVERIFY(fire_next(header, QStringLiteral("rowReveal")));
        QVERIFY(!rows[1]->isHidden());

        // Collapsing hides all at once; the reveal still due keeps its row hidden.
        press(header);
        QVERIFY(VaultTestAccess::collapsed(*header));
        QVERIFY(fire_next(header, QStringLiteral("rowReveal")));
        for (ui::VaultRow* row : rows)
            QVERIFY(row->isHidden());

        // Expanding again does not build the rows a second time.
        press(header);
        QCOMPARE(listed<ui::VaultRow>(dash), rows);
        while (fire_next(header, QStringLiteral("rowReveal"))) {
        }
        for (ui::VaultRow* row : rows)
            QVERIFY(!row->isHidden());
    }

    void a_row_rebuilds_the_list_from_its_own_handler() {
        Home h;
        core::vault::Vault vault;
        vault.save_entry(QStringLiteral("one"), QString(), QStringLiteral("1"));
        vault.save_entry(QStringLiteral("two"), QString(), QStringLiteral("2"));
        ui::Dashboard dash;
        DashboardTestAccess::search(dash)->setText(QStringLiteral("t"));
        QPointer<ui::VaultRow> row = listed<ui::VaultRow>(dash).first();
        when_modal(
            [](QWidget* modal) { qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Yes)->click(); });
        VaultTestAccess::remove(*row);
        QVERIFY(row); // still alive until the event loop runs
        QCOMPARE(DashboardTestAccess::count(dash), QStringLiteral("0 entries"));
        QCOMPARE(labels(dash), QStringList({QStringLiteral("No entries found.")}));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!row);
        QCOMPARE(text(vault.load().at(0), "site"), QStringLiteral("one"));
    }

    void vault_create_edit_and_delete() {
        Home h;
        core::vault::Vault vault;
        vault.save_entry(QStringLiteral("s1"), QString(), QStringLiteral("1"));
        ui::Dashboard dash;
        when_modal([](QWidget* create) {
            VaultTestAccess::name(*qobject_cast<ui::CreateVaultDialog*>(create))
                ->setText(QStringLiteral("  Work  "));
            VaultTestAccess::description(*qobject_cast<ui::CreateVaultDialog*>(create))
                ->setText(QStringLiteral(" d "));
            button_with_text(create, QStringLiteral("Create Vault"))->click();
        });
        DashboardTestAccess::create_new_vault(dash);
        QCOMPARE(header_names(dash),
                 QStringList({QStringLiteral("Not Stored Yet:1"), QStringLiteral("Work:0")}));
        const core::Json records = core::audit::load();
        QCOMPARE(text(records.at(0), "action"), QStringLiteral("vault_created"));
        const QString work = text(core::vault::get_all_groups()[1], "id");
        QCOMPARE(text(core::vault::get_all_groups()[1], "description"), QStringLiteral("d"));
        for (const char* site : {"a", "b", "c"})
            vault.save_entry(QString::fromLatin1(site), QString(), QStringLiteral("pw"), work);
        DashboardTestAccess::refresh(dash);

        // The default vault's header has no pencil; the others have one.
        QList<ui::VaultGroupHeader*> headers = listed<ui::VaultGroupHeader>(dash);
        QCOMPARE(headers[0]->findChildren<QPushButton*>().size(), 0);
        QPushButton* pencil = headers[1]->findChild<QPushButton*>();
        QCOMPARE(pencil->toolTip(), QStringLiteral("Edit vault"));

        when_modal([](QWidget* edit) {
            VaultTestAccess::name(*qobject_cast<ui::EditVaultDialog*>(edit))
                ->setText(QStringLiteral("Office"));
            button_with_text(edit, QStringLiteral("Save Changes"))->click();
        });
        pencil->click();
        QCOMPARE(header_names(dash),
                 QStringList({QStringLiteral("Not Stored Yet:1"), QStringLiteral("Office:3")}));

        when_modal([](QWidget* edit) {
            when_modal(
                [](QWidget* box) { qobject_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click(); });
            button_with_text(edit, QStringLiteral("Delete This Vault"))->click();
        });
        listed<ui::VaultGroupHeader>(dash)[1]->findChild<QPushButton*>()->click();
        QCOMPARE(header_names(dash), QStringList({QStringLiteral("Not Stored Yet:4")}));
        QCOMPARE(DashboardTestAccess::count(dash), QStringLiteral("4 entries"));
    }

    void import_and_export_round_trip() {
        Home h;
        core::vault::Vault vault;
        vault.save_entry(QStringLiteral("a"), QStringLiteral("u"), QStringLiteral("1"));
        vault.save_entry(QStringLiteral("b"), QString(), QStringLiteral("2"));
        ui::Dashboard dash;
        const QString file = h.home.path() + QStringLiteral("/backup.json");

        ui::file_chooser::queue_answer(file);
        expect_message(QStringLiteral("Export"), QStringLiteral("Vault exported successfully."));
        DashboardTestAccess::export_vault(dash);
        QVERIFY(QFile::exists(file));

        // Everything in the file is already here.
        ui::file_chooser::queue_answer(file);
        expect_message(QStringLiteral("Import Complete"),
                       QStringLiteral("Imported 0 entries.\nSkipped 2 (duplicates or invalid)."));
        DashboardTestAccess::import_vault(dash);

        vault.delete_entry(0);
        DashboardTestAccess::refresh(dash);
        QCOMPARE(DashboardTestAccess::count(dash), QStringLiteral("1 entry"));
        ui::file_chooser::queue_answer(file);
        expect_message(QStringLiteral("Import Complete"),
                       QStringLiteral("Imported 1 entries.\nSkipped 1 (duplicates or invalid)."));
        DashboardTestAccess::import_vault(dash);
        QCOMPARE(DashboardTestAccess::count(dash), QStringLiteral("2 entries"));

        QFile bad(h.home.path() + QStringLiteral("/bad.json"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write(R"({"app": "QuillVane"})");
        bad.close();
        ui::file_chooser::queue_answer(bad.fileName());
        expect_message(QStringLiteral("Import Complete"),
                       QStringLiteral("Import failed:\nUnrecognised file format."));
        DashboardTestAccess::import_vault(dash);

        ui::file_chooser::queue_answer(h.home.path() + QStringLiteral("/no/such/folder/x.json"));
        expect_message(QStringLiteral("Export"), QStringLiteral("Export failed."));
        DashboardTestAccess::export_vault(dash);

        // A cancelled file dialog does nothing.
        ui::file_chooser::queue_answer(QString());
        DashboardTestAccess::import_vault(dash);
        ui::file_chooser::queue_answer(QString());
        DashboardTestAccess::export_vault(dash);
        QVERIFY(!QApplication::activeModalWidget());
    }

    void a_damaged_store_says_why_in_the_list() {
        Home h;
        core::vault::Vault vault;
        vault.save_entry(QStringLiteral("a"), QString(), QStringLiteral("1"));
        ui::Dashboard dash;
        QCOMPARE(DashboardTestAccess::count(dash), QStringLiteral("1 entry"));
        put_raw_file(QStringLiteral("vault.json"), QByteArrayLiteral("QVS\x01 damaged"));
        DashboardTestAccess::refresh(dash);
        // The reason stands in the list's empty-state line; no message box at each rebuild.
        QCOMPARE(dash.vault_l->count(), 1);
        auto* line = qobject_cast<QLabel*>(dash.vault_l->itemAt(0)->widget());
        QVERIFY(line);
        QCOMPARE(line->text(), QStringLiteral("vault.json cannot be opened."));
        QVERIFY(!dash.findChild<QMessageBox*>());
        QCOMPARE(DashboardTestAccess::count(dash), QStringLiteral("1 entry"));
    }
};

QTEST_MAIN(TestUiVaultList)
#include "test_ui_vault_list.moc"
