// Renders the main window in the dark and in the blood theme, with a few saved entries and a
// generated password, and grown larger with more entries.
//   QT_QPA_PLATFORM=offscreen shot_dashboard docs/screenshots
#include "core/vault.h"
#include "core/vault_groups.h"
#include "shot_support.h"
#include "ui/list/vault_group_header.h"
#include "ui/main_window/dashboard.h"

namespace {

// Takes three pictures in one run, each from a newly built window, over a store that changes
// between them. main points the home folder at a scratch one, then fill_store sets a master
// password and saves three entries. generate_and_open shows a window, generates a password and
// opens one vault before the picture. add_work_vault and set_theme change what is stored while the
// earlier window is hidden, so they must run before the window that is to show their effect is
// built.
void fill_store() {
    core::vault::set_master_password(QStringLiteral("screenshot"));
    const core::vault::Vault vault;
    vault.save_entry(QStringLiteral("github.com"), QStringLiteral("ada@example.org"),
                     QStringLiteral("Xq7#pL2v!mR9sT4w"));
    vault.save_entry(QStringLiteral("mail.example.org"), QStringLiteral("ada"),
                     QStringLiteral("b8N$e3Kz@w1Yq6Hd"));
    vault.save_entry(QStringLiteral("bank.example.com"), QStringLiteral("ada.l"),
                     QStringLiteral("T5r!u9Wc#2mZp8Lx"));
}

// A vault of work accounts, so that a grown window has a long list to show.
void add_work_vault() {
    const core::vault::Vault vault;
    const QString work = core::json::text(core::vault::create_group(QStringLiteral("Work"),
                                                                    QStringLiteral("Accounts of the office"),
                                                                    QStringLiteral("\U0001F4BC")),
                                          "id");
    const char* sites[] = {"jira.example.com",    "wiki.example.com",  "vpn.example.com",
                           "ci.example.com",      "chat.example.com",  "calendar.example.com",
                           "payroll.example.com", "drive.example.com", "crm.example.com",
                           "status.example.com"};
    for (const char* site : sites)
        vault.save_entry(QString::fromLatin1(site), QStringLiteral("ada.lovelace"), QStringLiteral("x"),
                         work);
}

// A password generated and revealed, and the vault named `vault` opened.
void generate_and_open(ui::Dashboard& window, const QString& vault) {
    // Shown first, because isVisible() is false for the headers of a window that is not on screen
    // and the loop would pass over them.
    window.show();
    window.generate();
    // For "Work" the text has to begin with "Vault Work,": the comma keeps a vault named
    // "Workshop" from matching. Without a match no vault is opened and the picture is still taken.
    for (ui::VaultGroupHeader* header : window.findChildren<ui::VaultGroupHeader*>())
        if (header->isVisible() &&
            header->accessible_text().startsWith(QStringLiteral("Vault ") + vault + u',')) {
            header->toggle();
            break;
        }
    shots::let_run(1500);
}

void set_theme(const QString& theme) {
    core::Json settings = core::vault::_load_config();
    settings["theme"] = theme.toStdString();
    core::vault::_save_config(settings);
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fputs("usage: shot_dashboard <folder>\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    shots::start_up_look(application);
    // Has to stand before fill_store, or the password and entries would go to the user's own home.
    // Declared before the windows, it is also destroyed after them.
    shots::ScratchHome home;
    fill_store();
    const QIcon icon = app::get_icon();

    ui::Dashboard dark(icon);
    generate_and_open(dark, QStringLiteral("Not Stored Yet"));
    bool ok = shots::save_window(dark, folder, QStringLiteral("main_dark.png"));
    dark.hide();

    add_work_vault();
    ui::Dashboard grown(icon);
    grown.resize(1300, 860);
    generate_and_open(grown, QStringLiteral("Work"));
    // save_window stands left of &&, so the picture is still taken after an earlier one failed.
    ok = shots::save_window(grown, folder, QStringLiteral("main_grown.png")) && ok;
    grown.hide();

    set_theme(QStringLiteral("blood"));
    ui::Dashboard blood(icon);
    ok = shots::save_window(blood, folder, QStringLiteral("main_blood.png")) && ok;
    return ok ? 0 : 1;
}
