// Pictures of the equaliser in each of its moods, at the size the main window gives it:
// <folder>/controls/eq_widget_<state>.png. The smaller controls have their own program,
// shot_controls_small.
//   shot_controls docs/screenshots
#include "support/widget_test_access.h"
#include "ui/widgets/eq_widget.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <cstdio>

using ui::WidgetTestAccess;

namespace {

QString folder;
bool ok = true;

// The equaliser paints every pixel itself. It is not shown, so its frame clock never runs and
// each picture is the state the ticks above it made.
void save(QWidget& widget, const QString& name) {
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    widget.render(&painter);
    painter.end();
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    if (!image.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        ok = false;
        return;
    }
    std::printf("%s\n", qPrintable(path));
}

void ticks(ui::EQWidget& eq, int count) {
    for (int i = 0; i < count; ++i)
        WidgetTestAccess::tick(eq);
}

void equaliser() {
    ui::EQWidget eq;
    eq.setFixedSize(208, 100);
    WidgetTestAccess::seed(eq);
    // The idle phase advances 0.0154 a tick: the breathing glow is at its fullest after 102 ticks
    // and gone around 306.
    ticks(eq, 102);
    save(eq, QStringLiteral("eq_widget_idle_glow_full"));
    ticks(eq, 204);
    save(eq, QStringLiteral("eq_widget_idle_glow_gone"));
    eq.set_on(true);
    ticks(eq, 8);
    save(eq, QStringLiteral("eq_widget_waking"));
    ticks(eq, 60);
    save(eq, QStringLiteral("eq_widget_active"));
    for (int i = 0; i < 14; ++i) {
        const QPointF at(40 + i * 9, 30 + (i % 5) * 4);
        QMouseEvent move(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&eq, &move);
        WidgetTestAccess::tick(eq);
    }
    save(eq, QStringLiteral("eq_widget_active_trail"));
    eq.set_on(false);
    ticks(eq, 10);
    save(eq, QStringLiteral("eq_widget_settling"));
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: shot_controls <output folder>\n");
        return 2;
    }
    folder = QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("controls"));
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder));
        return 1;
    }
    equaliser();
    return ok ? 0 : 1;
}
