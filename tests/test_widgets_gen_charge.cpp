/*
 * Drives a charge button and a copy-flash overlay one frame at a time and checks the state and the
 * pixels that result. Ticks are sent through WidgetTestAccess instead of waiting for the 14 ms
 * timer, so the number of frames behind each expected value is known. Painting is judged by
 * rendering to an image, against either a resting picture or a computed colour. Each test builds
 * its own widgets, so order between tests does not matter.
 */
#include "support/render_widget.h"
#include "support/test_home.h"
#include "support/widget_test_access.h"
#include "ui/kit/frame_clock.h"
#include "ui/widgets/copy_flash_overlay.h"
#include "ui/widgets/gen_charge_btn.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <optional>

using testing_support::colour_distance;
using testing_support::render_widget;
using ui::FlashParticle;
using ui::WidgetTestAccess;

namespace {

// A template so that one loop serves whichever widget type WidgetTestAccess can tick.
template <typename Widget> void ticks(Widget& widget, int count) {
    for (int i = 0; i < count; ++i)
        WidgetTestAccess::tick(widget);
}

// Speeds are not set here; a test that needs motion fills in vx and vy afterwards.
FlashParticle particle(double x, double y, double r, double a, int hue) {
    FlashParticle p;
    p.x = x;
    p.y = y;
    p.r = r;
    p.a = a;
    p.hue = hue;
    return p;
}

} // namespace

class TestWidgetsGenCharge : public QObject {
    Q_OBJECT
    std::optional<testing_support::TestHome> home_;

private slots:
    // Qt Test calls init before each test function and each data row, and cleanup after it, so no
    // row sees a home used by another.
    void init() { home_.emplace(); }
    void cleanup() { home_.reset(); }

    void right_button_does_not_charge_and_any_release_stops() {
        ui::GenChargeBtn button;
        QCOMPARE(button.cursor().shape(), Qt::PointingHandCursor);
        QTest::mousePress(&button, Qt::RightButton);
        QVERIFY(!WidgetTestAccess::holding(button));
        QVERIFY(!WidgetTestAccess::timer(button).isActive());
        QTest::mouseRelease(&button, Qt::RightButton);

        QTest::mousePress(&button, Qt::LeftButton);
        // Each held tick adds 0.025, so four give 0.1. Each tick after release takes 0.06: 0.1
        // becomes 0.04, and the next stops at 0 instead of going to -0.02.
        ticks(button, 4);
        // The left button was pressed but the right one is released: the charge must stop
        // whichever button comes up.
        QTest::mouseRelease(&button, Qt::RightButton);
        QVERIFY(!WidgetTestAccess::holding(button));
        WidgetTestAccess::tick(button); // a quick press drains away: 0.1, 0.04, 0
        QCOMPARE(WidgetTestAccess::charge(button), 0.04);
        WidgetTestAccess::tick(button);
        // QCOMPARE on doubles uses a relative tolerance, so against 0.0 it passes only for an
        // exact zero, not a tiny remainder.
        QCOMPARE(WidgetTestAccess::charge(button), 0.0);
        QVERIFY(!WidgetTestAccess::timer(button).isActive());
    }

    // At full charge the rings stand at phases 0, 0.33 and 0.66 of 0.65 × the width; the glow
    // lies within 40 px of the centre.
    void charge_painting() {
        ui::GenChargeBtn button;
        button.resize(200, 40);
        // The baseline for the checks below; the background and label are in both pictures, so a
        // difference can come only from the charge.
        const QImage rest = render_widget(button, QWidget::DrawWindowBackground);
        WidgetTestAccess::charge(button) = 0.005; // below 0.01 nothing is added
        QCOMPARE(render_widget(button, QWidget::DrawWindowBackground), rest);

        WidgetTestAccess::charge(button) = 1.0;
        const QImage full = render_widget(button, QWidget::DrawWindowBackground);
        const int ring_2 = 100 + static_cast<int>(0.66 * 200 * 0.65); // 185
        const int ring_1 = 100 + static_cast<int>(0.33 * 200 * 0.65); // 142
        QVERIFY(colour_distance(full.pixelColor(ring_1, 20), rest.pixelColor(ring_1, 20)) > 10);
        QVERIFY(colour_distance(full.pixelColor(ring_2, 20), rest.pixelColor(ring_2, 20)) > 5);
        // 65 px from the centre: past the glow's 40 and between the ring radii of 42 and 85.
        QCOMPARE(full.pixelColor(165, 20), rest.pixelColor(165, 20));                    // between the rings
        QVERIFY(colour_distance(full.pixelColor(100, 5), rest.pixelColor(100, 5)) > 20); // the glow
        QCOMPARE(full.pixelColor(50, 20), rest.pixelColor(50, 20)); // left of the glow's 80 × 40
    }

    void overlay_starts_hidden_and_lets_clicks_through() {
        QLineEdit field;
        field.resize(300, 40);
        ui::CopyFlashOverlay overlay(&field);
        QCOMPARE(overlay.parentWidget(), &field);
        QVERIFY(overlay.isHidden());
        QVERIFY(overlay.testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(!WidgetTestAccess::timer(overlay).isActive());
        overlay.setGeometry(field.rect());
        // isVisible() is true only when the parent is shown too, so the field must be shown before
        // that check.
        field.show();
        overlay.trigger();
        QVERIFY(overlay.isVisible());
        // childAt() skips children that are transparent for mouse events. The overlay covers the
        // whole field, so it would be returned here if it took clicks.
        QCOMPARE(field.childAt(150, 20), nullptr); // a click there reaches the field itself
    }

    // The owner's particles move, fall and fade like a burst's and end it the same way.
    void owner_particles_run_like_a_burst() {
        QWidget field;
        ui::CopyFlashOverlay overlay(&field);
        // Alpha 0.05 lasts exactly two ticks at 0.035 each: 0.015 is left after the first, and the
        // second uses it up.
        FlashParticle p = particle(10, 20, 3, 0.05, 270);
        p.vx = 1.0;
        p.vy = -2.0;
        overlay.launch({p});
        QVERIFY(WidgetTestAccess::timer(overlay).isActive());
        QCOMPARE(WidgetTestAccess::timer(overlay).interval(), 14);
        WidgetTestAccess::tick(overlay);
        const FlashParticle moved = overlay.particles().front();
        QCOMPARE(moved.x, 11.0);
        QCOMPARE(moved.y, 18.0); // moved by the old speed, then pulled down
        QCOMPARE(moved.vy, -1.88);
        QCOMPARE(moved.a, 0.05 - 0.035);
        // The field is never shown, so isVisible() would be false here; isHidden() reads the
        // overlay's own state.
        QVERIFY(!overlay.isHidden());
        WidgetTestAccess::tick(overlay);
        QVERIFY(overlay.isHidden());
        QVERIFY(!WidgetTestAccess::timer(overlay).isActive());
    }

    // Discs in the HLS colour of their hue (lightness 0.65, full saturation, channels truncated)
    // at alpha a × 220; dead particles are not drawn.
    void particle_colours_data() {
        // With lightness 0.65 and full saturation the channels run from 0.3 to 1.0. For hue 270
        // red is halfway, 0.65 × 255 = 165.75, cut to 165; green is 0.3 × 255 = 76.5, cut to 76.
        QTest::addColumn<int>("hue");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("260") << 260 << QColor(136, 76, 254);
        QTest::newRow("270") << 270 << QColor(165, 76, 254);
        QTest::newRow("280") << 280 << QColor(195, 76, 254);
        QTest::newRow("290") << 290 << QColor(225, 76, 254);
        QTest::newRow("300") << 300 << QColor(254, 76, 254);
    }

    void particle_colours() {
        QFETCH(int, hue);
        QFETCH(QColor, colour);
        QWidget field;
        ui::CopyFlashOverlay overlay(&field);
        overlay.resize(60, 30);
        // The discs have radius 8 and centres 30 px apart, so they cannot overlap, and the pixel
        // at x = 45 tests the dead one alone.
        overlay.launch({particle(15, 15, 8, 1.0, hue), particle(45, 15, 8, 0.0, hue)});
        QImage image(overlay.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // Empty render flags leave out the window background and children, so the alpha read below
        // comes from the overlay's own painting.
        overlay.render(&image, QPoint(), QRegion(), {});
        // Read the stored premultiplied value: 254 and 255 differ there at alpha 220.
        const auto raw = [&image](int x, int y) {
            return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
        };
        colour.setAlpha(220);
        QCOMPARE(raw(15, 15), qPremultiply(colour.rgba()));
        QCOMPARE(qAlpha(raw(45, 15)), 0);

        // A new launch replaces the old particles: 0.5 × 220 = 110 would not come out if the first
        // disc were still drawn beneath. The image is cleared first because render() paints over
        // what is there.
        overlay.launch({particle(15, 15, 8, 0.5, hue)});
        image.fill(Qt::transparent);
        overlay.render(&image, QPoint(), QRegion(), {});
        QCOMPARE(qAlpha(raw(15, 15)), 110);
    }
};

QTEST_MAIN(TestWidgetsGenCharge)
#include "test_widgets_gen_charge.moc"
