// Pictures of the dialogs holding long texts (an 80-character vault name with emoji and accents,
// a 500-character site), of a question naming both, and of the export file dialog.
// Usage: shot_long_texts <output folder>

#include "core/store.h"
#include "core/vault.h"
#include "shot_support.h"
#include "ui/dialogs/message_dialog.h"
#include "ui/dialogs/move_vault_dialog.h"
#include "ui/dialogs/password_view_dialog.h"
#include "ui/dialogs/save_to_vault_dialog.h"
#include "ui/kit/file_chooser.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <memory>

namespace {

// A few files and folders for the file dialog to list.
void fill_folder(const QString& folder) {
    QDir dir(folder);
    for (const char* name : {"Documents", "Downloads", "Backups"})
        dir.mkpath(QLatin1String(name));
    // Opening for writing is enough to create an empty file, and the temporary QFile closes it at
    // the end of the statement. The dialog lists only names, so no content is needed.
    for (const char* name :
         {"QuillVane_backup_2025-11.json", "QuillVane_backup_2025-12.json", "passwords.json"})
        QFile(dir.filePath(QLatin1String(name))).open(QIODevice::WriteOnly);
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: shot_long_texts <output folder>\n");
        return 1;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    shots::start_up_look(application);
    shots::ScratchHome home;
    // Held before the first group and entry are stored, and given up at the end, after the last
    // dialog is gone.
    shots::hold_random_key();

    core::vault::Vault vault;
    // 71 characters, but 72 in QString's count, as the globe emoji takes a surrogate pair. The
    // name also serves as the user name of the entry below.
    const QString long_name =
        QStringLiteral("\u00c9quipe R\u00e9seaux \U0001F310 Gr\u00fcnwald-\u00d8stergaard \u2014 Proyectos "
                       "Compartidos de Se\u00f1ales");
    const core::Json group = core::vault::create_group(
        long_name, QStringLiteral("Accounts shared by the whole networking team across three offices"),
        QStringLiteral("\U0001F4BC"));
    // 70 times the 6 characters of "login." and the 11 of "example.org" make 431 characters
    // without a single space to break the line at.
    const QString site = QStringLiteral("login.").repeated(70) + QStringLiteral("example.org");
    vault.save_entry(site, long_name, QStringLiteral("x"), core::json::text(group, "id"));

    bool ok = true;
    {
        ui::SaveToVaultDialog dialog(vault, QStringLiteral("Gen3rated!"));
        ok &= shots::save_window(dialog, folder, QStringLiteral("dialog_save_to_vault_long_name.png"));
    }
    // The scratch store holds just the entry saved above, so index 0 is that one.
    const core::Json entry = vault.load().at(0);
    {
        ui::PasswordViewDialog dialog(entry);
        ok &= shots::save_window(dialog, folder, QStringLiteral("dialog_view_entry_long_site.png"));
    }
    {
        ui::MoveVaultDialog dialog(entry);
        ok &= shots::save_window(dialog, folder, QStringLiteral("dialog_move_vault_long_name.png"));
    }
    {
        // arg() with both texts fills the two places in one pass, so a "%2" inside the site would
        // not be replaced by the vault's name.
        const std::unique_ptr<ui::MessageDialog> question(ui::MessageDialog::question(
            nullptr, QStringLiteral("Delete Entry"),
            QStringLiteral("Delete '%1' from vault '%2'?").arg(site, long_name), QStringLiteral("Yes")));
        ok &= shots::save_window(*question, folder, QStringLiteral("dialog_question_long_texts.png"));
    }
    {
        // ScratchHome has set HOME, so this is the temporary folder and the sample files do not
        // land in the user's own home.
        const QString start = QDir::homePath();
        fill_folder(start);
        const std::unique_ptr<QFileDialog> dialog(
            ui::file_chooser::make_dialog(nullptr, QStringLiteral("Export Vault"),
                                          QDir(start).filePath(QStringLiteral("QuillVane_backup.json")),
                                          QStringLiteral("JSON Files (*.json)"), true));
        // A fixed size keeps the picture the same whatever size the dialog would choose for
        // itself.
        dialog->resize(760, 480);
        ok &= shots::save_window(*dialog, folder, QStringLiteral("dialog_export_file.png"));
    }
    core::store::forget_storage_key();
    return ok ? 0 : 1;
}
