// Renders the main window during and right after a generation (particles rising, then the
// revealed password) and the history carousel with a few passwords, in a throw-away home.
//   QT_QPA_PLATFORM=offscreen shot_generator docs/screenshots
#include "core/vault_history.h"
#include "core/vault_settings.h"
#include "shot_support.h"
#include "ui/dialogs/history_dialog.h"
#include "ui/main_window/dashboard.h"

#include <QElapsedTimer>

namespace {

// Lets the windows' own timers run (reveal, particles, meters) as they would on screen.
void run_for(int ms) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fputs("usage: shot_generator <folder>\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    shots::start_up_look(application);
    shots::ScratchHome home;
    core::vault::set_master_password(QStringLiteral("screenshot"));
    for (const char* earlier :
         {"mX4@nB8$vC2^zQ6wE3rT9yU1iO5pA7sDfG2h", "Tq8$vN3^yB6&cJ1e", "hF5*gD2!sA9#kL7p"})
        core::vault::add_to_history(QString::fromLatin1(earlier));

    ui::Dashboard window(app::get_icon());
    window.show();
    run_for(250);
    window.generate();
    run_for(170); // half way through the reveal, the particles rising over the field
    bool ok = shots::save_window(window, folder, QStringLiteral("generator_reveal.png"));
    run_for(330); // the reveal has ended in the flash look
    ok = shots::save_window(window, folder, QStringLiteral("generator_main.png")) && ok;

    ui::HistoryDialog history(&window);
    history.show();
    run_for(100);
    ok = shots::save_window(history, folder, QStringLiteral("history_carousel.png")) && ok;
    return ok ? 0 : 1;
}
