// Pictures of the idle-lock countdown, the integrity scan, and of the settings, secure notes, activity log
// and update dialogs, and of a question, a message and an import's preview. Usage: shot_dialogs <output
// folder>

#include "app/update_check.h"
#include "core/audit.h"
#include "core/clock.h"
#include "core/crypto.h"
#include "core/notes.h"
#include "core/store.h"
#include "core/vault_settings.h"
#include "shot_support.h"
#include "support/dashboard_test_access.h"
#include "ui/dialogs/audit_log_dialog.h"
#include "ui/dialogs/import_texts.h"
#include "ui/dialogs/message_dialog.h"
#include "ui/dialogs/note_dialog.h"
#include "ui/dialogs/settings_dialog.h"
#include "ui/dialogs/update_dialog.h"
#include "ui/main_window/dashboard.h"

#include <QFile>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <memory>

namespace {

// Draws the dialogs against a clock that stands still unless the code here moves it. main installs
// a clock that returns shot_time, holds a random key and lets fill_store write notes and log
// entries at chosen moments. The functions ending in _shots then build their windows, save the
// pictures and return false if one could not be made. They share the stored settings and files, so
// each sets the auto-lock time it depends on, and a change made by one is still there for the
// next.
constexpr double START = 1766260000.0; // 20 Dec 2025, evening
// In seconds, like START. The clock set in main reads it at each call, so an assignment here takes
// effect at once, with no waiting.
double shot_time = START;

// The copy writes as many bytes as random_bytes returns, so the size asked for must be that of
// key.bytes. The key is new on each run, and main holds it before the first note is saved.
void hold_random_key() {
    core::crypto::Key key;
    const QByteArray random = core::crypto::random_bytes(static_cast<int>(key.bytes.size()));
    std::copy(random.begin(), random.end(), key.bytes.begin());
    core::store::hold_storage_key(key);
}

// The steps added to shot_time spread these calls over 4,730 seconds, a little under 80 minutes,
// instead of giving them all the same moment. notes_shots looks for the title "Recovery codes", so
// renaming that note here means renaming it there.
void fill_store() {
    core::notes::save_note(QStringLiteral("5d1c0a9e7b3f2a61"), QStringLiteral("Wi-Fi at the cabin"),
                           QStringLiteral("Network: Pinewood\nKey: moss-lantern-47"));
    shot_time += 3600;
    core::notes::save_note(
        QStringLiteral("a0f4c2d18e9b7c35"), QStringLiteral("Recovery codes"),
        QStringLiteral("GitHub\n  4f7a-91c2\n  0b3e-77d8\n\nBank: call before travelling"));
    shot_time += 600;
    // A null title, so that the list of notes also has one without a name.
    core::notes::save_note(QStringLiteral("c37e19b2d04a8f66"), QString(), QStringLiteral("Scratch"));
    core::audit::log(QStringLiteral("generate"), QStringLiteral("length=20"));
    shot_time += 60;
    core::audit::log(QStringLiteral("copy"));
    shot_time += 300;
    core::audit::log(QStringLiteral("vault_created"));
    shot_time += 120;
    core::audit::log(QStringLiteral("note_saved"), QStringLiteral("Recovery codes for every account I own"));
    shot_time += 45;
    core::audit::log(QStringLiteral("generate"), QStringLiteral("length=32"));
    shot_time += 5;
    core::audit::log(QStringLiteral("copy"));
}

// Looks through children at all depths for exactly this text and returns the first match. The
// result is null when there is none, so a caller has to check it.
QPushButton* button_with(QWidget& parent, const QString& text) {
    for (QPushButton* button : parent.findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

bool countdown_shots(const QString& folder) {
    // Set before the window is built. One minute gives the 60 seconds from which the times left
    // below are counted: 60 - 45 = 15 and 60 - 53 = 7.
    core::vault::set_auto_lock_minutes(1);
    bool ok = true;
    ui::Dashboard dash;
    dash.show();
    const double opened = shot_time;
    shot_time = opened + 45; // 15 s left: amber
    // Called by hand after the clock has jumped, so that the window takes in the new time before
    // it is drawn.
    ui::DashboardTestAccess::idle_tick(dash);
    ok &= shots::save_window(dash, folder, QStringLiteral("lock_countdown_amber.png"));
    shot_time = opened + 53; // 7 s left: red
    ui::DashboardTestAccess::idle_tick(dash);
    ok &= shots::save_window(dash, folder, QStringLiteral("lock_countdown_red.png"));
    // The same countdown over a note being written.
    auto* notes = new ui::NoteDialog(&dash);
    // The clock is not moved again, so the dialog is pictured with the same 7 seconds left.
    notes->show();
    ui::DashboardTestAccess::idle_tick(dash);
    ok &= shots::save_window(*notes, folder, QStringLiteral("lock_countdown_dialog.png"));
    // Deleting a child takes it out of its parent's list, so dash does not delete it a second
    // time.
    delete notes;
    core::vault::set_auto_lock_minutes(0);
    ui::DashboardTestAccess::idle_tick(dash); // the warning goes before the window does
    return ok;
}

bool scan_shots(const QString& folder) {
    bool ok = true;
    ui::Dashboard dash;
    dash.show();
    ui::DashboardTestAccess::toggle_power(dash);
    ok &= shots::save_window(dash, folder, QStringLiteral("scan_verified.png"));
    QFile entries(core::vault::VAULT_FILE()); // an entry file put back from elsewhere
    // If the file cannot be opened, && skips the write. write() returns -1 on failure, so only a
    // result above 0 counts.
    ok &= entries.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
          entries.write(R"([{"site": "bank.example", "username": "me", "password": "x"}])") > 0;
    // Closing flushes the text to disk before the next scan reads the file.
    entries.close();
    // Two toggles: the first undoes the one made for the verified picture, the second starts
    // again, now with the changed file. The file is not put back afterwards.
    ui::DashboardTestAccess::toggle_power(dash);
    ui::DashboardTestAccess::toggle_power(dash);
    ok &= shots::save_window(dash, folder, QStringLiteral("scan_tampered.png"));
    return ok;
}

bool settings_shots(const QString& folder) {
    // countdown_shots left this at 0, so it is set again before the dialog is built.
    core::vault::set_auto_lock_minutes(5);
    bool ok = true;
    // As on a desktop whose login manager tells of the screen lock.
    ui::SettingsDialog dialog(nullptr, {QStringLiteral("login manager")});
    ok &= shots::save_window(dialog, folder, QStringLiteral("dialog_settings.png"));
    auto* scroll = dialog.findChild<QScrollArea*>();
    // The bar's maximum is known only once the dialog has been laid out, which the first
    // save_window does by showing it. The order of the two pictures therefore matters.
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    ok &= shots::save_window(dialog, folder, QStringLiteral("dialog_settings_danger_zone.png"));
    return ok;
}

bool notes_shots(const QString& folder) {
    bool ok = true;
    ui::NoteDialog dialog;
    QPushButton* note = button_with(dialog, QStringLiteral("Recovery codes"));
    if (note)
        note->click();
    // Without the note's button no picture is taken and the result is false.
    ok &= note && shots::save_window(dialog, folder, QStringLiteral("dialog_notes.png"));
    return ok;
}

bool message_shots(const QString& folder) {
    bool ok = true;
    {
        // The dialog has no parent to delete it, so the unique_ptr owns it and the block ends its
        // life before the next one is built.
        const std::unique_ptr<ui::MessageDialog> question(ui::MessageDialog::question(
            nullptr, QStringLiteral("Delete Vault"),
            QStringLiteral("Delete vault 'Work' ?\n\nAll entries will be moved to  'Not Stored Yet'."),
            QStringLiteral("Yes")));
        ok &= shots::save_window(*question, folder, QStringLiteral("dialog_question.png"));
    }
    {
        const std::unique_ptr<ui::MessageDialog> message(ui::MessageDialog::message(
            nullptr, QStringLiteral("Import Complete"),
            QStringLiteral("Imported 12 entries.\nSkipped 3 (duplicates or invalid).")));
        ok &= shots::save_window(*message, folder, QStringLiteral("dialog_message.png"));
    }
    {
        // Filled in by hand, so no import file is needed. The 6 in the first reason repeats
        // duplicates_skipped; change both together.
        core::formats::ImportPreview preview;
        preview.format = QStringLiteral("KeePass XML");
        preview.logins_added = 214;
        preview.duplicates_skipped = 6;
        preview.same_site_user_other_password = 2;
        preview.skipped_reasons = {
            QStringLiteral("6 already here with the same site, user name and password"),
            QStringLiteral("9 in the recycle bin")};
        preview.vaults_made = {QStringLiteral("Work"), QStringLiteral("Work / Email"),
                               QStringLiteral("Banking")};
        preview.not_imported = {QStringLiteral("custom field \"PIN\" of \"Bank\""),
                                QStringLiteral("attachments of \"Passport scan\"")};
        const std::unique_ptr<ui::MessageDialog> question(ui::MessageDialog::question(
            nullptr, QStringLiteral("Import"), ui::import_texts::preview(preview), QStringLiteral("Import")));
        ok &= shots::save_window(*question, folder, QStringLiteral("dialog_import_preview.png"));
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: shot_dialogs <output folder>\n");
        return 1;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    shots::start_up_look(application);
    shots::ScratchHome home;
    app::update::set_feed_url(QUrl()); // pictures never ask the network
    core::clock::set_clock([] { return shot_time; });
    hold_random_key();
    fill_store();

    // &= evaluates its right side even when ok is already false, so one failed picture does not
    // stop the others.
    bool ok = countdown_shots(folder);
    ok &= scan_shots(folder);
    ok &= settings_shots(folder);
    ok &= notes_shots(folder);
    ok &= message_shots(folder);
    {
        ui::AuditLogDialog dialog;
        ok &= shots::save_window(dialog, folder, QStringLiteral("dialog_audit_log.png"));
    }
    {
        ui::UpdateDialog dialog(QString::fromLatin1(app::update::INSTALLED_VERSION), QStringLiteral("1.2.0"),
                                app::update::download_url());
        ok &= shots::save_window(dialog, folder, QStringLiteral("dialog_update.png"));
    }
    return ok ? 0 : 1;
}
