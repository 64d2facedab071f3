/*
 * Checks the gear, the note button and the scan indicator of the title bar, first as state and
 * then as pixels. Hover events or setters start a change, WidgetTestAccess steps the animation one
 * tick at a time, and exact angles are compared after a known number of ticks. The painting tests
 * instead write angle, hover or pulse straight into a fresh widget, or leave it unticked, so that
 * known pixels can be read from one rendered picture.
 */
#include "support/render_widget.h"
#include "support/test_home.h"
#include "support/widget_test_access.h"
#include "ui/kit/frame_clock.h"
#include "ui/widgets/gear_button.h"
#include "ui/widgets/note_button.h"
#include "ui/widgets/scan_indicator.h"

#include <QEnterEvent>
#include <QTimer>
#include <QtTest>
#include <cmath>
#include <numbers>
#include <optional>

using testing_support::colour_distance;
using testing_support::render_widget;
using ui::WidgetTestAccess;

namespace {

// sendEvent delivers at once and does not take ownership, so the events can live on the stack and
// the widget has reacted by the time this returns. Entering needs a QEnterEvent with a position,
// while leaving is a plain QEvent.
void hover(QWidget& widget, bool on) {
    if (on) {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(&widget, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&widget, &leave);
    }
}

// Body colours of the gear at rest and under the pointer.
const QColor gear_idle(0x4a, 0x33, 0x66);
const QColor gear_hover(0xa8, 0x55, 0xf7);

} // namespace

class TestWidgetsTitleButtons : public QObject {
    Q_OBJECT
    std::optional<testing_support::TestHome> home_;

private slots:
    void init() { home_.emplace(); }
    void cleanup() { home_.reset(); }

    void gear_turns_only_while_hovered_and_wraps() {
        ui::GearButton gear;
        QCOMPARE(gear.size(), QSize(36, 36));
        QCOMPARE(gear.toolTip(), QStringLiteral("Settings"));
        QVERIFY(!WidgetTestAccess::timer(gear).isActive());

        hover(gear, true);
        QVERIFY(WidgetTestAccess::timer(gear).isActive());
        QCOMPARE(WidgetTestAccess::timer(gear).interval(), 16);
        // Three degrees a tick: 5 x 3 = 15.
        for (int i = 0; i < 5; ++i)
            WidgetTestAccess::tick(gear);
        QCOMPARE(WidgetTestAccess::angle(gear), 15.0);

        hover(gear, false);
        QVERIFY(!WidgetTestAccess::timer(gear).isActive());
        QCOMPARE(WidgetTestAccess::angle(gear), 15.0); // rests where it stopped

        hover(gear, true); // turns on from there, and never reaches 360
        // 15 + 115 x 3 = 360, which has to be stored as 0; the tick after it gives 3.
        for (int i = 0; i < 115; ++i)
            WidgetTestAccess::tick(gear);
        QCOMPARE(WidgetTestAccess::angle(gear), 0.0);
        WidgetTestAccess::tick(gear);
        QCOMPARE(WidgetTestAccess::angle(gear), 3.0);
    }

    // The hole is the integer ellipse (-5, -5, 11, 11) in the turned painter, so its half-pixel offset
    // turns with the gear: one side of the hole touches the pixel column next to the body, the
    // other leaves a whole body pixel.
    void gear_hole_at_every_angle_data() {
        QTest::addColumn<double>("angle");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<QPoint>("body_pixel");
        QTest::addColumn<QPoint>("hole_edge_pixel");
        // Unturned about the centre (18, 18), the hole spans columns 13 to 23, so column 12 is
        // body and 23 is the hole's edge. A half turn makes that 12 to 22 and swaps the two. The
        // rows move likewise, which is why the last two cases sample row 17 instead of 18.
        QTest::newRow("0") << 0.0 << false << QPoint(12, 18) << QPoint(23, 18);
        QTest::newRow("90") << 90.0 << false << QPoint(23, 18) << QPoint(12, 18);
        QTest::newRow("180") << 180.0 << true << QPoint(23, 17) << QPoint(12, 17);
        QTest::newRow("270") << 270.0 << true << QPoint(12, 17) << QPoint(23, 17);
    }

    void gear_hole_at_every_angle() {
        QFETCH(double, angle);
        QFETCH(bool, hovered);
        QFETCH(QPoint, body_pixel);
        QFETCH(QPoint, hole_edge_pixel);
        ui::GearButton gear;
        if (hovered)
            hover(gear, true);
        // Written after the hover event, so the picture has exactly this angle in the chosen
        // state's colours.
        WidgetTestAccess::angle(gear) = angle;
        const QImage image = render_widget(gear);
        const QColor body = hovered ? gear_hover : gear_idle;
        const QColor hole = hovered ? QColor(0x12, 0x0d, 0x1e) : QColor(0x09, 0x07, 0x0f);
        // These two pixels touch the centre from opposite corners, so they stay inside the hole at
        // any of the angles.
        QCOMPARE(image.pixelColor(18, 18), hole);
        QCOMPARE(image.pixelColor(17, 17), hole);
        QCOMPARE(image.pixelColor(body_pixel), body);
        // The circle only just reaches the outer side of this pixel, so smoothing may leave a
        // trace of the body colour; an exact comparison would be too strict.
        QVERIFY(colour_distance(image.pixelColor(hole_edge_pixel), hole) < 16);
        QCOMPARE(image.pixelColor(18, 1).alpha(), 0); // beyond the tooth tips (radius 12)
    }

    void note_tilt_limits_and_endless_timer() {
        ui::NoteButton note;
        QCOMPARE(note.toolTip(), QStringLiteral("Secure Notes"));
        QVERIFY(WidgetTestAccess::timer(note).isActive());
        QCOMPARE(WidgetTestAccess::timer(note).interval(), 16);

        hover(note, true);
        // The tilt grows by 1.5 degrees a tick: 7 x 1.5 = 10.5, the eighth tick reaches the limit
        // of 12 and the ninth stays there.
        for (int i = 0; i < 7; ++i)
            WidgetTestAccess::tick(note);
        QCOMPARE(WidgetTestAccess::angle(note), 10.5);
        WidgetTestAccess::tick(note);
        QCOMPARE(WidgetTestAccess::angle(note), 12.0);
        WidgetTestAccess::tick(note);
        QCOMPARE(WidgetTestAccess::angle(note), 12.0);

        hover(note, false);
        QVERIFY(WidgetTestAccess::timer(note).isActive());
        // The way back is slower, 1 degree a tick, so it takes 12 ticks in all to stand level, and
        // a further tick must not go below 0.
        WidgetTestAccess::tick(note);
        QCOMPARE(WidgetTestAccess::angle(note), 11.0);
        for (int i = 0; i < 11; ++i)
            WidgetTestAccess::tick(note);
        QCOMPARE(WidgetTestAccess::angle(note), 0.0);
        WidgetTestAccess::tick(note);
        QCOMPARE(WidgetTestAccess::angle(note), 0.0);

        // The timer goes on at rest, so the pulse has to stay within one turn instead of growing
        // without end.
        for (int i = 0; i < 400; ++i) {
            WidgetTestAccess::tick(note);
            const double pulse = WidgetTestAccess::pulse(note);
            QVERIFY(pulse >= 0.0 && pulse < 2.0 * std::numbers::pi);
        }
    }

    // The pen tip is opaque in the state's colour; the glow's alpha follows the pulse (7 to 43).
    void note_painting_data() {
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<double>("pulse");
        QTest::addColumn<QColor>("tip");
        QTest::addColumn<int>("glow_alpha");
        // A quarter turn of the pulse is the top of its sine and three quarters the bottom, which
        // gives the two ends of the alpha range.
        QTest::newRow("idle, glow high") << false << std::numbers::pi / 2 << QColor(0x78, 0x71, 0x6c) << 43;
        QTest::newRow("hover, glow low") << true << 3 * std::numbers::pi / 2 << QColor(0xfb, 0xbf, 0x24) << 7;
    }

    void note_painting() {
        QFETCH(bool, hovered);
        QFETCH(double, pulse);
        QFETCH(QColor, tip);
        QFETCH(int, glow_alpha);
        ui::NoteButton note;
        // Both fields are set directly and no tick is called, so the icon is painted without tilt
        // and the pen tip falls on known pixels.
        WidgetTestAccess::hover(note) = hovered;
        WidgetTestAccess::pulse(note) = pulse;
        const QImage image = render_widget(note);
        QCOMPARE(image.pixelColor(17, 28), tip);
        QCOMPARE(image.pixelColor(18, 28), tip);
        // Just right of the paper the glow is near its centre value.
        const QColor glow = image.pixelColor(28, 18);
        // At this pixel about 45 percent of the centre's alpha is expected: 43 x 0.45 = 19.35
        // accepts 16 to 23, and 7 x 0.45 = 3.15 accepts 0 to 7. The ranges do not overlap, so a
        // glow stuck at one end fails a row.
        QVERIFY2(std::abs(glow.alpha() - glow_alpha * 0.45) < 4, qPrintable(QString::number(glow.alpha())));
    }

    void scan_keeps_one_timer_and_spins() {
        ui::ScanIndicator scan;
        QCOMPARE(scan.size(), QSize(18, 18));
        QVERIFY(!WidgetTestAccess::timer(scan).isActive());
        scan.set_scanning(true);
        // The repeated call must reuse the running animation; a second one would show up in the
        // child count below.
        scan.set_scanning(true);
        QVERIFY(WidgetTestAccess::timer(scan).isActive());
        QCOMPARE(WidgetTestAccess::timer(scan).interval(), 30);
        QCOMPARE(scan.findChildren<ui::Animation*>().size(), 1);

        // Eight degrees a tick: 44 x 8 = 352, and the next tick makes 360, which wraps to 0.
        for (int i = 0; i < 44; ++i)
            WidgetTestAccess::tick(scan);
        QCOMPARE(WidgetTestAccess::angle(scan), 352);
        scan.set_status(QStringLiteral("ok")); // recolours without touching the spin
        QVERIFY(WidgetTestAccess::timer(scan).isActive());
        QCOMPARE(WidgetTestAccess::angle(scan), 352);
        WidgetTestAccess::tick(scan);
        QCOMPARE(WidgetTestAccess::angle(scan), 0);

        scan.set_scanning(false);
        QVERIFY(!WidgetTestAccess::timer(scan).isActive());
        QCOMPARE(WidgetTestAccess::angle(scan), 0);
    }

    // Dot while not active, arc (from 3 o'clock through 270 degrees counter-clockwise) while active.
    void scan_colour_per_status_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("idle") << "idle" << QColor(0x3d, 0x2a, 0x55);
        QTest::newRow("scanning") << "scanning" << QColor(0xa8, 0x55, 0xf7);
        QTest::newRow("ok") << "ok" << QColor(0x22, 0xc5, 0x5e);
        QTest::newRow("warn") << "warn" << QColor(0xef, 0x44, 0x44);
        // Status names are matched with their case, so "OK" is unknown and falls back to the idle
        // colour.
        QTest::newRow("other") << "OK" << QColor(0x3d, 0x2a, 0x55);
    }

    void scan_colour_per_status() {
        QFETCH(QString, status);
        QFETCH(QColor, colour);
        ui::ScanIndicator scan;
        scan.set_status(status);
        QImage image = render_widget(scan);
        QCOMPARE(image.pixelColor(9, 9), colour);
        QCOMPARE(image.pixelColor(2, 8).alpha(), 0); // the dot is r shrunk by 2 more

        // No tick follows, so the arc still starts at 0 degrees and its gap is the lower right
        // quarter. The colour goes on following the status.
        scan.set_scanning(true);
        image = render_widget(scan);
        QCOMPARE(image.pixelColor(9, 9).alpha(), 0);
        QCOMPARE(image.pixelColor(2, 8), colour);      // 180 degrees: on the arc
        QCOMPARE(image.pixelColor(8, 2), colour);      // 90 degrees
        QCOMPARE(image.pixelColor(14, 14).alpha(), 0); // 315 degrees: the gap
    }
};

QTEST_MAIN(TestWidgetsTitleButtons)
#include "test_widgets_title_buttons.moc"
