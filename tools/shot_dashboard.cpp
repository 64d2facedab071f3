// Renders the main window in the dark and in the blood theme, with a few saved entries.
//   QT_QPA_PLATFORM=offscreen shot_dashboard docs/screenshots
#include "core/vault.h"
#include "shot_support.h"
#include "ui/main_window/dashboard.h"

namespace {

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
    shots::ScratchHome home;
    fill_store();
    const QIcon icon = app::get_icon();

    ui::Dashboard dark(icon);
    bool ok = shots::save_window(dark, folder, QStringLiteral("main_dark.png"));
    dark.hide();

    set_theme(QStringLiteral("blood"));
    ui::Dashboard blood(icon);
    ok = shots::save_window(blood, folder, QStringLiteral("main_blood.png")) && ok;
    return ok ? 0 : 1;
}
