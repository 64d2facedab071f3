// Renders the login window in first-run and in unlock mode into the given folder.
//   QT_QPA_PLATFORM=offscreen shot_login docs/screenshots
#include "core/vault_settings.h"
#include "shot_support.h"
#include "ui/login/login.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fputs("usage: shot_login <folder>\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    shots::start_up_look(application);
    shots::ScratchHome home;
    const QIcon icon = app::get_icon();

    ui::LoginWindow first_run(icon);
    bool ok = shots::save_window(first_run, folder, QStringLiteral("login_first_run.png"));
    first_run.hide();

    core::vault::set_master_password(QStringLiteral("screenshot"));
    ui::LoginWindow unlock(icon);
    ok = shots::save_window(unlock, folder, QStringLiteral("login_unlock.png")) && ok;
    return ok ? 0 : 1;
}
