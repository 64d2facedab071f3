#include "app/session.h"
#include "support/dashboard_test_access.h"
// A data directory left by an earlier version: plain vault.json whose entries have no vault_id,
// plain history.json (written on Windows) and notes.json. Unlocking migrates the entries once,
// every file is sealed at its next write, and the entries are listed as before.
#include "app/update_check.h"
#include "core/crypto.h"
#include "core/json.h"
#include "core/notes.h"
#include "core/store.h"
#include "core/vault.h"
#include "support/e2e_steps.h"
#include "support/store_files.h"
#include "support/test_home.h"
#include "ui/dialogs/note_dialog.h"
#include "ui/login/login.h"
#include "ui/main_window/dashboard.h"
#include "ui/widgets/gen_charge_btn.h"
#include "ui/widgets/note_button.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

using ui::DashboardTestAccess;
using namespace testing_support;
using core::json::text;

namespace {

const QString MASTER = QStringLiteral("kept since 2019");
constexpr qint64 T0 = 1766260000;

// The secrets the earlier version left in clear.
const QStringList LEGACY_SECRETS{"legacy-Pa55!", "croissant#42", "old mail pw 9",
                                 "hist-Old#1x",  "hist-Old#2y",  "router key 9Zq-77-Lm"};

QByteArray fixture(const QString& name) {
    QFile file(QStringLiteral(QUILLVANE_TEST_DATA_DIR "/e2e/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read fixture %s", qPrintable(file.fileName()));
    return file.readAll();
}

bool sealed(const QString& name) {
    return raw_file(name).startsWith("QVS\x01");
}

// The JSON text of a sealed file as the held key opens it, parsed.
core::Json sealed_json(const QString& name) {
    return core::json::parse(sealed_text(name));
}

class Installation {
public:
    TestHome home;
    FakeClock clock{double(T0)};
    app::Session session;
    QPointer<ui::LoginWindow> login;
    QPointer<ui::Dashboard> dash;

    // The earlier version's files beside a settings file made by set_master_password.
    Installation() {
        core::vault::set_master_password(MASTER);
        core::vault::forget_storage_key();
        put_raw_file(QStringLiteral("vault.json"), fixture(QStringLiteral("legacy_vault.json")));
        put_raw_file(QStringLiteral("history.json"), fixture(QStringLiteral("legacy_history.json")));
        put_raw_file(QStringLiteral("notes.json"), fixture(QStringLiteral("legacy_notes.json")));
    }
};

// ---- the steps ----

void unlock(Installation& inst) {
    inst.session.start();
    inst.login = inst.session.login_window();
    QCOMPARE(inst.login->btn->text(), QStringLiteral("Unlock Vault"));
    type_and_unlock(*inst.login, MASTER);
    inst.dash = shown_window<ui::Dashboard>();
    QVERIFY(inst.dash);
    QVERIFY(!inst.login || !inst.login->isVisible());
}

// Opening the main window added vault_id, then the derived id and the change times, to every entry
// and wrote the file once,
// sealed, with its digest; a second store object finds nothing left to migrate.
void check_migrated_once(Installation&) {
    QVERIFY(sealed(QStringLiteral("vault.json")));
    QCOMPARE(sealed_text(QStringLiteral("vault.json")),
             fixture(QStringLiteral("legacy_vault_migrated.json")));

    const core::Json config = core::vault::_load_config();
    QStringList keys;
    for (const auto& item : config.items())
        keys << QString::fromStdString(item.key());
    QCOMPARE(keys, QStringList({"password_hash", "salt", "failed_attempts", "lockout_until",
                                "vault_integrity_hash"}));
    QCOMPARE(text(config, "vault_integrity_hash"),
             core::crypto::sha256_hex(QByteArray::fromStdString(
                 core::json::dump_canonical(sealed_json(QStringLiteral("vault.json"))))));
    QVERIFY(core::vault::check_integrity());
    QVERIFY(!QFile::exists(core::vault::AUDIT_FILE())); // a migration is no user action

    const QByteArray written = raw_file(QStringLiteral("vault.json")); // a fresh nonce on every write
    const core::vault::Vault again;
    QCOMPARE(raw_file(QStringLiteral("vault.json")), written);

    // The other sealed files stay as they were until their own next write.
    QCOMPARE(raw_file(QStringLiteral("history.json")), fixture(QStringLiteral("legacy_history.json")));
    QCOMPARE(raw_file(QStringLiteral("notes.json")), fixture(QStringLiteral("legacy_notes.json")));
}

void check_listed(Installation& inst) {
    QCOMPARE(DashboardTestAccess::count(*inst.dash), QStringLiteral("3 entries"));
    QCOMPARE(header_names(*inst.dash), QStringList({QStringLiteral("Not Stored Yet:3")}));
    open_vault(*inst.dash, listed<ui::VaultGroupHeader>(*inst.dash).first());
    QCOMPARE(row_sites(*inst.dash),
             QStringList({QStringLiteral("github.com"), QStringLiteral("caf\u00e9.example"),
                          QStringLiteral("mail")}));
}

// Generate writes the history: sealed now, the new password in front of the earlier ones.
void check_history_sealed_at_next_write(Installation& inst, QString& generated) {
    QTest::mouseClick(inst.dash->gen_btn, Qt::LeftButton);
    QVERIFY(sealed(QStringLiteral("history.json")));
    core::Json expected = core::json::parse(fixture(QStringLiteral("legacy_history.json")));
    const core::Json history = sealed_json(QStringLiteral("history.json"));
    generated = text(history.at(0), "password");
    QCOMPARE(generated.size(), 16);
    expected.insert(expected.begin(),
                    core::Json{{"password", core::json::to_utf8(generated)}, {"created", T0}});
    QCOMPARE(sealed_text(QStringLiteral("history.json")),
             QByteArray::fromStdString(core::json::dump_indented(expected, 4, "\n")));
}

// The earlier note is listed, opened and saved again: sealed now, its creation time kept.
void check_notes_sealed_at_next_write(Installation& inst) {
    auto answer = when_modal<ui::NoteDialog>([](ui::NoteDialog* dialog) {
        QPushButton* note = button_with_text(dialog, QStringLiteral("Wi-Fi"));
        QVERIFY(note);
        note->click();
        QCOMPARE(dialog->findChild<QLineEdit*>()->text(), QStringLiteral("Wi-Fi"));
        button_with_text(dialog, QStringLiteral("\U0001F4BE  Save"))->click();
        button_with_text(dialog, QStringLiteral("\u2715"))->click();
    });
    QTest::mouseClick(DashboardTestAccess::notes_button(*inst.dash), Qt::LeftButton);
    QVERIFY(answer.wait());
    QVERIFY(sealed(QStringLiteral("notes.json")));
    core::Json expected = core::json::parse(fixture(QStringLiteral("legacy_notes.json")));
    expected[0]["updated"] = T0;
    QCOMPARE(sealed_text(QStringLiteral("notes.json")),
             QByteArray::fromStdString(core::json::dump_indented(expected, 2, "\n")));
}

} // namespace

class TestE2eLegacy : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { app::update::set_feed_url(closed_local_feed()); }
    void cleanupTestCase() { app::update::reset_feed_url(); }

    void earlier_version_is_migrated_once_and_sealed() {
        Installation inst;
        StderrCapture standard_error;
        QString generated;
        STEP(unlock(inst));
        STEP(check_migrated_once(inst));
        STEP(check_listed(inst));
        STEP(check_history_sealed_at_next_write(inst, generated));
        STEP(check_notes_sealed_at_next_write(inst));

        // Everything the earlier version kept in clear is sealed now.
        const QStringList found =
            secrets_in_clear(inst.home.path(), {}, standard_error.text(), QStringLiteral("standard error"),
                             LEGACY_SECRETS + QStringList({MASTER, generated}));
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));
        QVERIFY2(!standard_error.text().contains("QuillVane:"), standard_error.text().constData());
        QCOMPARE(files_open_to_others(), QStringList());
    }
};

QTEST_MAIN(TestE2eLegacy)
#include "test_e2e_legacy.moc"
