// Renders the main window during and right after a generation (particles rising, then the
// revealed password) and the history carousel with a few passwords, in a throw-away home.
//   QT_QPA_PLATFORM=offscreen shot_generator docs/screenshots
#include "app/resources.h"
#include "core/vault_history.h"
#include "core/vault_settings.h"
#include "ui/dashboard.h"
#include "ui/dialogs/history_dialog.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Lets the windows' own timers run (reveal, particles, meters) as they would on screen.
void run_for(int ms) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Paints the window over a plain desktop colour, so its translucent margin shows as on screen.
bool save(QWidget& window, const QString& folder, const QString& name) {
    window.setWindowOpacity(1.0);
    QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0x1c, 0x1c, 0x22));
    QPainter painter(&image);
    window.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter.end();
    const QString path = QDir(folder).filePath(name);
    if (!image.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fputs("usage: shot_generator <folder>\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QApplication::setStyle(QStringLiteral("Fusion"));
    app::load_styles(application);
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    core::vault::set_master_password(QStringLiteral("screenshot"));
    for (const char* earlier :
         {"mX4@nB8$vC2^zQ6wE3rT9yU1iO5pA7sDfG2h", "Tq8$vN3^yB6&cJ1e", "hF5*gD2!sA9#kL7p"})
        core::vault::add_to_history(QString::fromLatin1(earlier));

    ui::Dashboard window(app::get_icon());
    window.show();
    run_for(250);
    window.generate();
    run_for(170); // half way through the reveal, the particles rising over the field
    bool ok = save(window, folder, QStringLiteral("generator_reveal.png"));
    run_for(330); // the reveal has ended in the flash look
    ok = save(window, folder, QStringLiteral("generator_main.png")) && ok;

    ui::HistoryDialog history(&window);
    history.show();
    run_for(100);
    ok = save(history, folder, QStringLiteral("history_carousel.png")) && ok;
    return ok ? 0 : 1;
}
