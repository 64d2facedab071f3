#include "app/session.h"
// The whole program as a newcomer meets it, on a fresh home: the first password, the main window,
// a generated password filed, found, viewed, copied, edited, moved, deleted, exported and brought
// back, the integrity scan, a note, the idle lock and the unlock; then the files it left behind,
// byte by byte.
#include "app/update_check.h"
#include "core/audit.h"
#include "core/crypto.h"
#include "core/notes.h"
#include "core/store.h"
#include "core/vault.h"
#include "support/dashboard_test_access.h"
#include "support/e2e_steps.h"
#include "support/pending_timers.h"
#include "support/store_files.h"
#include "support/test_home.h"
#include "support/vault_test_access.h"
#include "ui/dialogs/create_vault_dialog.h"
#include "ui/dialogs/move_vault_dialog.h"
#include "ui/dialogs/note_dialog.h"
#include "ui/dialogs/password_view_dialog.h"
#include "ui/dialogs/save_to_vault_dialog.h"
#include "ui/dialogs/settings_dialog.h"
#include "ui/kit/file_chooser.h"
#include "ui/login/login.h"
#include "ui/main_window/dashboard.h"
#include "ui/widgets/gear_button.h"
#include "ui/widgets/note_button.h"
#include "ui/widgets/power_btn.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextEdit>
#include <QtTest>
#include <memory>

using ui::DashboardTestAccess;
using ui::VaultTestAccess;
using namespace testing_support;
using core::json::text;

namespace {

const QString MASTER = QStringLiteral("Tr0ub4dor & 3 horses");
const QString NOTE_BODY = QStringLiteral("recovery code 7HQ2-K9PX-44WM");
constexpr qint64 T0 = 1766260000; // the clock stands here until the idle lock

QString clipboard_text() {
    return QGuiApplication::clipboard()->text();
}

// A text as a JSON string value.
QString quoted(const QString& value) {
    return QString::fromStdString(core::json::dump_oneline(core::json::to_utf8(value)));
}

class Road {
public:
    TestHome home;
    FakeClock clock{double(T0)};
    app::Session session;
    QPointer<ui::LoginWindow> first_login;
    QPointer<ui::Dashboard> dash;
    QStringList generated;
    QString work_id;
    QString export_path = home.path() + QStringLiteral("/QuillVane_backup.json");

    ui::Dashboard& window() { return *dash; }
    QString count() { return DashboardTestAccess::count(*dash); }
    void search(const QString& query) { DashboardTestAccess::search(*dash)->setText(query); }
    ui::VaultRow* only_row() {
        const QList<ui::VaultRow*> rows = listed<ui::VaultRow>(*dash);
        return rows.size() == 1 ? rows.first() : nullptr;
    }
};

// ---- the windows, step by step ----

void create_master_password(Road& road) {
    road.session.start();
    road.first_login = road.session.login_window();
    ui::LoginWindow& login = *road.first_login;
    QCOMPARE(login.btn->text(), QStringLiteral("Create Vault"));
    QVERIFY(login.confirm->isVisible());
    QTest::keyClicks(login.pwd, MASTER);
    QTest::keyClicks(login.confirm, MASTER);
    QTest::mouseClick(login.btn, Qt::LeftButton);
    road.dash = shown_window<ui::Dashboard>();
    QVERIFY(road.dash);
    QCOMPARE(road.dash.data(), road.session.main_window());
    QVERIFY(!road.first_login->isVisible());
    QVERIFY(core::store::has_storage_key());
    QCOMPARE(road.count(), QStringLiteral("0 entries"));
    QTRY_VERIFY(road.first_login.isNull()); // the login window goes once it has opened the window
}

// Ctrl+G, then the reveal played to its end; the password is the one the history got.
void generate(Road& road) {
    QTest::keyClick(&road.window(), Qt::Key_G, Qt::ControlModifier);
    const QString password = text(core::vault::load_history().at(0), "password");
    QCOMPARE(password.size(), 16);
    QVERIFY(!road.generated.contains(password));
    while (fire_next(road.dash, QStringLiteral("reveal_step"))) {
    }
    QCOMPARE(road.window().output->text(), password);
    QCOMPARE(road.window().output->echoMode(), QLineEdit::Normal);
    road.generated << password;
}

void copy_generated(Road& road) {
    QTest::mouseClick(road.window().copy_btn, Qt::LeftButton);
    QCOMPARE(clipboard_text(), road.generated.last());
    QCOMPARE(road.window().copy_btn->text(), QStringLiteral("  \u2713 Copied!"));
}

// Ctrl+S, then the save dialog creates the vault "Work" on the spot and files the password there.
void save_into_new_vault(Road& road) {
    auto answer = when_modal<ui::SaveToVaultDialog>([](ui::SaveToVaultDialog* save) {
        QTest::keyClicks(VaultTestAccess::site(*save), QStringLiteral("  github.com "));
        QTest::keyClicks(VaultTestAccess::user(*save), QStringLiteral("alice"));
        auto create_answer = when_modal<ui::CreateVaultDialog>([](ui::CreateVaultDialog* create) {
            QTest::keyClicks(VaultTestAccess::name(*create), QStringLiteral("Work"));
            button_with_text(create, QStringLiteral("Create Vault"))->click();
        });
        button_with_text(save, QStringLiteral("  + Create New Vault"))->click();
        QVERIFY(create_answer.wait());
        QCOMPARE(VaultTestAccess::selected(*save), text(core::vault::get_all_groups()[1], "id"));
        QCOMPARE(
            VaultTestAccess::button_labels(*save),
            QStringList(
                {QStringLiteral("\U0001F4E6  Not Stored Yet  \u2014  Passwords not yet assigned to a vault"),
                 QStringLiteral("\U0001F511  Work")}));
        button_with_text(save, QStringLiteral("Save Password"))->click();
    });
    QTest::keyClick(&road.window(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(answer.wait());
    QVERIFY(!QApplication::activeModalWidget());
    const core::Json groups = core::vault::get_all_groups();
    QCOMPARE(groups.size(), std::size_t(2));
    road.work_id = text(groups[1], "id");
    QCOMPARE(road.count(), QStringLiteral("1 entry"));
    QCOMPARE(header_names(road.window()), QStringList({QStringLiteral("Work:1")}));
}

void search(Road& road) {
    road.search(QStringLiteral("nothing like it"));
    QCOMPARE(road.count(), QStringLiteral("0 entries"));
    road.search(QStringLiteral(" HUB"));
    QCOMPARE(road.count(), QStringLiteral("1 entry"));
    QCOMPARE(row_sites(road.window()), QStringList({QStringLiteral("github.com")}));
}

// The row's view dialog shows the password masked, reveals it and copies it; then the row's own copy.
void view_and_copy(Road& road) {
    const QString password = road.generated.first();
    auto answer = when_modal<ui::PasswordViewDialog>([password](ui::PasswordViewDialog* view) {
        QLineEdit* field = VaultTestAccess::password_field(*view);
        QCOMPARE(field->text(), password);
        QCOMPARE(field->echoMode(), QLineEdit::Password);
        VaultTestAccess::show_button(*view)->click();
        QCOMPARE(field->echoMode(), QLineEdit::Normal);
        QGuiApplication::clipboard()->clear();
        VaultTestAccess::copy_button(*view)->click();
        QCOMPARE(clipboard_text(), password);
        button_with_text(view, QStringLiteral("Close"))->click();
    });
    ui::VaultRow* row = road.only_row();
    QVERIFY(row);
    VaultTestAccess::view(*row);
    QVERIFY(answer.wait());
    QVERIFY(!QApplication::activeModalWidget());

    QGuiApplication::clipboard()->clear();
    VaultTestAccess::copy(*row);
    QCOMPARE(clipboard_text(), password);
}

// A second password is generated and typed over the first in the edit dialog, with a new site.
void edit(Road& road) {
    STEP(generate(road));
    const QString password = road.generated.last();
    auto answer = when_modal<ui::EditEntryDialog>([password](ui::EditEntryDialog* edit) {
        VaultTestAccess::edit_site(*edit)->setText(QStringLiteral("GitHub"));
        VaultTestAccess::edit_password(*edit)->clear();
        QTest::keyClicks(VaultTestAccess::edit_password(*edit), password);
        button_with_text(edit, QStringLiteral("Save Changes"))->click();
    });
    ui::VaultRow* row = road.only_row();
    QVERIFY(row);
    VaultTestAccess::edit(*row);
    QVERIFY(answer.wait());
    QCOMPARE(row_sites(road.window()), QStringList({QStringLiteral("GitHub")}));
    const core::Json entry = road.window().vault.load().at(0);
    QCOMPARE(text(entry, "username"), QStringLiteral("alice"));
    QCOMPARE(text(entry, "password"), password);
}

void move_to_not_stored_yet(Road& road) {
    const QString work = road.work_id;
    auto answer = when_modal<ui::MoveVaultDialog>([work](ui::MoveVaultDialog* move) {
        QCOMPARE(VaultTestAccess::selected(*move), work);
        VaultTestAccess::button_of(*move, core::vault::DEFAULT_VAULT_ID)->click();
        button_with_text(move, QStringLiteral("Move Here"))->click();
    });
    ui::VaultRow* row = road.only_row();
    QVERIFY(row);
    VaultTestAccess::move(*row);
    QVERIFY(answer.wait());
    road.search(QString());
    QCOMPARE(header_names(road.window()),
             QStringList({QStringLiteral("Not Stored Yet:1"), QStringLiteral("Work:0")}));
}

void export_vault(Road& road) {
    ui::file_chooser::queue_answer(road.export_path);
    auto question = answer_question(QStringLiteral("Export"), QStringLiteral("Export"));
    auto answer = expect_message_after_question(QStringLiteral("Export"),
                                                QStringLiteral("Vault exported successfully."));
    button_with_text(&road.window(), QStringLiteral("Export"))->click();
    QVERIFY(question.wait());
    QVERIFY(answer.wait());
    const core::Json exported = core::store::read_json_file(road.export_path);
    QCOMPARE(exported.at("entries").size(), std::size_t(1));
    QCOMPARE(text(exported.at("entries").at(0), "password"), road.generated.last());
}

void delete_entry(Road& road) {
    road.search(QStringLiteral("git"));
    auto answer = when_modal<ui::MessageDialog>([](ui::MessageDialog* box) {
        QCOMPARE(box->text(), QStringLiteral("Delete 'GitHub' from vault?"));
        button_with_text(box, QStringLiteral("Yes"))->click();
    });
    ui::VaultRow* row = road.only_row();
    QVERIFY(row);
    VaultTestAccess::remove(*row);
    QVERIFY(answer.wait());
    QCOMPARE(road.count(), QStringLiteral("0 entries"));
    QVERIFY(road.window().vault.load().empty());
}

void import_back(Road& road) {
    road.search(QString());
    ui::file_chooser::queue_answer(road.export_path);
    auto preview = answer_question(QStringLiteral("Import"), QStringLiteral("Import"));
    auto answer = expect_message(QStringLiteral("Import Complete"),
                                 QStringLiteral("Imported 1 entries.\nSkipped 0 (duplicates or invalid)."));
    button_with_text(&road.window(), QStringLiteral("Import"))->click();
    QVERIFY(preview.wait());
    QVERIFY(answer.wait());
    QCOMPARE(road.count(), QStringLiteral("1 entry"));
    QCOMPARE(header_names(road.window()),
             QStringList({QStringLiteral("Not Stored Yet:1"), QStringLiteral("Work:0")}));
}

// The power button's scan finds the entry file as its digest says, and stops again.
void scan_with_the_power_button(Road& road) {
    QLabel* label = DashboardTestAccess::scan_label(road.window());
    QTest::mouseClick(road.window().power, Qt::LeftButton);
    QVERIFY(label->isVisible());
    QCOMPARE(label->text(), QStringLiteral("Verified"));
    QTest::mouseClick(road.window().power, Qt::LeftButton);
    QVERIFY(!label->isVisible());
}

void save_note(Road& road) {
    auto answer = when_modal<ui::NoteDialog>([](ui::NoteDialog* dialog) {
        button_with_text(dialog, QStringLiteral("+ New Note"))->click();
        QTest::keyClicks(dialog->findChild<QLineEdit*>(), QStringLiteral("Bank"));
        QTest::keyClicks(dialog->findChild<QTextEdit*>(), NOTE_BODY);
        button_with_text(dialog, QStringLiteral("\U0001F4BE  Save"))->click();
        QVERIFY(button_with_text(dialog, QStringLiteral("Bank")));
        button_with_text(dialog, QStringLiteral("\u2715"))->click();
    });
    QTest::mouseClick(DashboardTestAccess::notes_button(road.window()), Qt::LeftButton);
    QVERIFY(answer.wait());
    QVERIFY(!QApplication::activeModalWidget());
}

void set_auto_lock_to_one_minute(Road& road) {
    auto answer = when_modal<ui::SettingsDialog>([](ui::SettingsDialog* dialog) {
        auto* combo = dialog->findChild<QComboBox*>();
        QCOMPARE(combo->currentText(), QStringLiteral("Disabled"));
        combo->setCurrentIndex(combo->findText(QStringLiteral("1 min")));
        button_with_text(dialog, QStringLiteral("\u2715"))->click();
    });
    QTest::mouseClick(DashboardTestAccess::settings_button(road.window()), Qt::LeftButton);
    QVERIFY(answer.wait());
    QCOMPARE(core::vault::get_auto_lock_minutes(), 1);
    QVERIFY(road.window().isVisible());
}

// A minute without activity on the replaceable clock; the window's own one-second tick locks.
void idle_lock(Road& road) {
    road.clock.advance(60);
    QTRY_VERIFY_WITH_TIMEOUT(shown_window<ui::LoginWindow>(), 2500);
    QVERIFY(!core::store::has_storage_key());
    QTRY_VERIFY(road.dash.isNull()); // the session discards the locked window
}

void unlock_with_the_new_login_window(Road& road) {
    QPointer<ui::LoginWindow> login = shown_window<ui::LoginWindow>();
    QCOMPARE(login.data(), road.session.login_window());
    QCOMPARE(login->btn->text(), QStringLiteral("Unlock Vault"));
    QVERIFY(!login->confirm->isVisible());
    type_and_unlock(*login, MASTER);
    road.dash = shown_window<ui::Dashboard>();
    QVERIFY(road.dash);
    QVERIFY(core::store::has_storage_key());
    QCOMPARE(road.count(), QStringLiteral("1 entry"));
    QTRY_VERIFY(login.isNull());
}

// ---- the files it left behind ----

// The documents as the road leaves them, with their variable parts as %n.

// %1 verification hash, %2 salt, %3 digest.
const char* const CONFIG_JSON = R"({
    "password_hash": "%1",
    "salt": "%2",
    "failed_attempts": 0,
    "lockout_until": 0,
    "vault_integrity_hash": "%3",
    "auto_lock_minutes": 1
})";

// %1 the vault "Work"'s id, %2 the time.
const char* const VAULTGROUPS_JSON = R"([
    {
        "id": "not_stored_yet",
        "name": "Not Stored Yet",
        "description": "Passwords not yet assigned to a vault",
        "avatar": "\ud83d\udce6",
        "created": %2,
        "changed": %2
    },
    {
        "id": "%1",
        "name": "Work",
        "description": "",
        "avatar": "\ud83d\udd11",
        "created": %2,
        "changed": %2
    }
])";

// %1 the vault "Work"'s id, %2 the time.
const char* const AUDIT_JSON = R"([
  {
    "action": "DELETE",
    "detail": "GitHub",
    "ts": %2
  },
  {
    "action": "MOVE",
    "detail": "GitHub \u2192 vault:not_stored_yet",
    "ts": %2
  },
  {
    "action": "EDIT",
    "detail": "GitHub",
    "ts": %2
  },
  {
    "action": "SAVE",
    "detail": "github.com \u2192 vault:%1",
    "ts": %2
  }
])";

// Inside the sealed files. %1 the second password (quoted), %2 the time, %3 the entry's id.
const char* const VAULT_TEXT = R"([
    {
        "site": "GitHub",
        "username": "alice",
        "password": %1,
        "vault_id": "not_stored_yet",
        "created": %2,
        "id": "%3"
    }
])";

// %1 the second password, %2 the first (both quoted), %3 the time.
const char* const HISTORY_TEXT = R"([
    {
        "password": %1,
        "created": %3
    },
    {
        "password": %2,
        "created": %3
    }
])";

// %1 the note's id, %2 its body (quoted), %3 the time.
const char* const NOTES_TEXT = R"([
  {
    "id": "%1",
    "title": "Bank",
    "body": %2,
    "created": %3,
    "updated": %3
  }
])";

// The canonical text of the entry list: %1 the time, %2 the second password (quoted), %3 the id.
const char* const CANONICAL_ENTRIES =
    R"([{"created": %1, )"
    R"("id": "%3", "password": %2, "site": "GitHub", "username": "alice", "vault_id": "not_stored_yet"}])";

// `document` with its %n filled in one pass, so a password holding "%1" stays as it is.
template <typename... Args> QString fill(const char* document, const Args&... args) {
    return QString::fromUtf8(document).arg(args...);
}

// A plain store file's bytes: its lines end as this platform's store files do.
QByteArray plain_file(QString text) {
    return text.replace(QLatin1Char('\n'), QLatin1String(core::json::platform_line_end())).toUtf8();
}

bool is_hex(const QString& value, int digits) {
    return QRegularExpression(QStringLiteral("^[0-9a-f]{%1}$").arg(digits)).match(value).hasMatch();
}

void check_config(const Road&) {
    const core::Json config = core::vault::_load_config();
    const QString salt = text(config, "salt");
    const QString hash = text(config, "password_hash");
    QVERIFY(is_hex(salt, 64));
    QCOMPARE(hash, core::vault::_hash_password(MASTER, salt));
    QCOMPARE(raw_file(QStringLiteral("config.json")),
             plain_file(fill(CONFIG_JSON, hash, salt, text(config, "vault_integrity_hash"))));
}

// Each sealed file opens with the key derived from the master password and with no other, and
// holds its JSON text in the indented layout with LF line breaks.
void check_sealed_files(const Road& road) {
    const QString salt = text(core::vault::_load_config(), "salt");
    const core::crypto::Key key = core::crypto::derive_storage_key(MASTER.toUtf8(), salt.toUtf8());
    QVERIFY(key.bytes == core::store::storage_key().bytes);
    const core::crypto::Key wrong = core::crypto::derive_storage_key("Tr0ub4dor & 3 horse", salt.toUtf8());
    const QString first = quoted(road.generated.at(0));
    const QString second = quoted(road.generated.at(1));
    const QString time = QString::number(T0);
    const QString note_id = text(core::notes::get_notes().at(0), "id");
    QVERIFY(is_hex(note_id, 16));

    const QString entry_id = text(core::vault::Vault().load().at(0), "id");
    QVERIFY(is_hex(entry_id, 16));
    QCOMPARE(opens_only_with(QStringLiteral("vault.json"), key, wrong),
             fill(VAULT_TEXT, second, time, entry_id).toUtf8());
    QCOMPARE(opens_only_with(QStringLiteral("history.json"), key, wrong),
             fill(HISTORY_TEXT, second, first, time).toUtf8());
    QCOMPARE(opens_only_with(QStringLiteral("notes.json"), key, wrong),
             fill(NOTES_TEXT, note_id, quoted(NOTE_BODY), time).toUtf8());
}

void check_groups_file(const Road& road) {
    QVERIFY(is_hex(road.work_id, 16));
    QCOMPARE(raw_file(QStringLiteral("vaultgroups.json")),
             plain_file(fill(VAULTGROUPS_JSON, road.work_id, QString::number(T0))));
}

// The store's own trail, newest first, in indentation 2; the activity log, oldest first.
void check_activity_files(const Road& road) {
    QCOMPARE(raw_file(QStringLiteral("audit.json")),
             plain_file(fill(AUDIT_JSON, road.work_id, QString::number(T0))));
    QStringList actions;
    for (const core::Json& record : core::audit::load())
        actions.prepend((text(record, "action") + QLatin1Char(' ') + text(record, "detail")).trimmed());
    QCOMPARE(actions, QStringList({"generate length=16", "copy", "generate length=16", "note_saved Bank"}));
}

// The digest in config.json is SHA-256 of the entry list's canonical text, and the check agrees.
void check_digest(const Road& road) {
    const QString canonical = fill(CANONICAL_ENTRIES, QString::number(T0), quoted(road.generated.at(1)),
                                   text(core::vault::Vault().load().at(0), "id"));
    QCOMPARE(text(core::vault::_load_config(), "vault_integrity_hash"),
             core::crypto::sha256_hex(canonical.toUtf8()));
    QVERIFY(core::vault::check_integrity());
}

// No secret in clear anywhere in the home (the export file aside, which is plain by design) nor
// on standard error; and nothing but the owner may read the data directory.
void check_nothing_in_clear(const Road& road, const QByteArray& standard_error) {
    QStringList secrets = road.generated;
    secrets << MASTER << NOTE_BODY
            << QString::fromLatin1(
                   QByteArray(reinterpret_cast<const char*>(core::store::storage_key().bytes.data()), 32)
                       .toHex());
    const QStringList found = secrets_in_clear(road.home.path(), {road.export_path}, standard_error,
                                               QStringLiteral("standard error"), secrets);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));
    QVERIFY2(!standard_error.contains("QuillVane:"), standard_error.constData()); // no store error reported
    QCOMPARE(mode_of(core::store::data_dir()), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(files_open_to_others(), QStringList());
    QCOMPARE(mode_of(road.export_path), QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace

class TestE2eRoad : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { app::update::set_feed_url(closed_local_feed()); }
    void cleanupTestCase() { app::update::reset_feed_url(); }

    void road_of_one_request() {
        Road road;
        {
            StderrCapture standard_error;
            STEP(create_master_password(road));
            STEP(generate(road));
            STEP(copy_generated(road));
            STEP(save_into_new_vault(road));
            STEP(search(road));
            STEP(view_and_copy(road));
            STEP(edit(road));
            STEP(move_to_not_stored_yet(road));
            STEP(export_vault(road));
            STEP(delete_entry(road));
            STEP(import_back(road));
            STEP(scan_with_the_power_button(road));
            STEP(save_note(road));
            STEP(set_auto_lock_to_one_minute(road));
            STEP(idle_lock(road));
            STEP(unlock_with_the_new_login_window(road));

            check_config(road);
            check_sealed_files(road);
            check_groups_file(road);
            check_activity_files(road);
            check_digest(road);
            check_nothing_in_clear(road, standard_error.text());
        }
    }
};

QTEST_MAIN(TestE2eRoad)
#include "test_e2e_road.moc"
