#include "support/eq_literal.h"
#include "support/paint_counter.h"
#include "support/test_home.h"
#include "support/widget_test_access.h"
#include "ui/kit/frame_clock.h"
#include "ui/widgets/eq_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <numbers>
#include <optional>
#include <random>

using ui::EQWidget;
using ui::WidgetTestAccess;

using testing_support::PaintCounter;

namespace {

void move_pointer(EQWidget& eq, QPointF at) {
    QMouseEvent move(QEvent::MouseMove, at, eq.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&eq, &move);
}

int largest_channel_difference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

// The widget's own painting (from its cache).
QImage render(EQWidget& eq) {
    QImage image(eq.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    eq.render(&image, QPoint(), QRegion(), {});
    return image;
}

QImage render_literal(const EQWidget& eq) {
    QImage image(eq.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    testing_support::paint_eq_literal(painter, WidgetTestAccess::scene(eq));
    return image;
}

QImage painted(const ui::EqScene& scene, double ratio, const std::function<void(QPainter&)>& paint) {
    QImage image(QSize(scene.width, scene.height) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    QPainter painter(&image);
    paint(painter);
    return image;
}

} // namespace

class TestWidgetsEqualiser : public QObject {
    Q_OBJECT
    std::optional<testing_support::TestHome> home_;

private slots:
    void init() { home_.emplace(); }
    void cleanup() { home_.reset(); }

    void construction() {
        EQWidget eq;
        QCOMPARE(eq.height(), 118);
        QVERIFY(eq.hasMouseTracking());
        QVERIFY(eq.testAttribute(Qt::WA_OpaquePaintEvent));
        QVERIFY(WidgetTestAccess::timer(eq).isActive());
        QCOMPARE(WidgetTestAccess::timer(eq).interval(), 14);
        QCOMPARE(WidgetTestAccess::timer(eq).pace(), ui::Pace::slow); // the idle wave alone
        eq.set_on(true);
        QCOMPARE(WidgetTestAccess::timer(eq).pace(), ui::Pace::fast);
        for (double h : WidgetTestAccess::heights(eq))
            QCOMPARE(h, 0.05);
        QCOMPARE(ui::eq_ramp(0.45).rgb(), QColor(105, 34, 221).rgb());
        QCOMPARE(ui::eq_ramp(0.75, 9), QColor(156, 75, 249, 9));
        QCOMPARE(ui::eq_ramp(2.0).rgb(), QColor(210, 160, 255).rgb());
    }

    // After the power goes off the bars keep falling once the fade has ended: they stay at the fast
    // pace until no bar moves more than a pixel in a slow frame, then the idle wave goes slow.
    void falling_bars_stay_fast_until_they_settle() {
        EQWidget eq;
        eq.resize(208, 100);
        WidgetTestAccess::seed(eq);
        eq.set_on(true);
        WidgetTestAccess::tick(eq, 60);
        eq.set_on(false);
        const double zone = 100 - 28;
        const double slow_frame = ui::FrameClock::SLOW_MS / 1000.0;
        bool moved_fast_after_fade = false;
        bool went_slow = false;
        for (int i = 0; i < 400 && !went_slow; ++i) {
            const auto before = WidgetTestAccess::heights(eq);
            WidgetTestAccess::tick(eq);
            WidgetTestAccess::show_frame(eq);
            double fastest = 0.0; // pixels in a slow frame at this tick's speed
            for (int bar = 0; bar < EQWidget::BARS; ++bar)
                fastest = std::max(fastest, std::abs(WidgetTestAccess::heights(eq)[bar] - before[bar]) /
                                                0.014 * zone * slow_frame);
            const bool fast = WidgetTestAccess::timer(eq).pace() == ui::Pace::fast;
            if (WidgetTestAccess::fade(eq) == 0.0 && fast && fastest > 1.0)
                moved_fast_after_fade = true;
            if (fastest > 1.0 + 1e-6)
                QVERIFY2(
                    fast,
                    qPrintable(
                        QStringLiteral("tick %1: %2 px a slow frame at the slow pace").arg(i).arg(fastest)));
            went_slow = !fast;
        }
        QVERIFY(moved_fast_after_fade); // the case this guards: bars still falling when the fade ends
        QVERIFY(went_slow);             // and the idle wave alone goes slow again
    }

    void fade_rises_in_15_ticks_and_falls_in_24() {
        EQWidget eq;
        eq.set_on(true);
        for (int i = 0; i < 14; ++i)
            WidgetTestAccess::tick(eq);
        QVERIFY(WidgetTestAccess::fade(eq) < 1.0);
        WidgetTestAccess::tick(eq);
        QCOMPARE(WidgetTestAccess::fade(eq), 1.0);
        eq.set_on(true); // the same mood again changes nothing
        QCOMPARE(WidgetTestAccess::fade(eq), 1.0);

        eq.set_on(false);
        for (int i = 0; i < 23; ++i)
            WidgetTestAccess::tick(eq);
        QVERIFY(WidgetTestAccess::fade(eq) > 0.0);
        WidgetTestAccess::tick(eq);
        QCOMPARE(WidgetTestAccess::fade(eq), 0.0);

        // A quick on and off continues from where the crossover stood.
        eq.set_on(true);
        for (int i = 0; i < 3; ++i)
            WidgetTestAccess::tick(eq);
        eq.set_on(false);
        WidgetTestAccess::tick(eq);
        QVERIFY(qAbs(WidgetTestAccess::fade(eq) - (3 * 0.07 - 0.042)) < 1e-9);
    }

    void trail_keeps_18_points_for_17_ticks() {
        EQWidget eq;
        for (int i = 0; i < 19; ++i)
            move_pointer(eq, QPointF(i, 5.5));
        QCOMPARE(WidgetTestAccess::trail(eq).size(), std::size_t(18));
        QCOMPARE(WidgetTestAccess::trail(eq).front().x, 1.0); // the oldest went
        QCOMPARE(WidgetTestAccess::trail(eq).front().y, 5.5);
        for (int i = 0; i < 16; ++i)
            WidgetTestAccess::tick(eq);
        QCOMPARE(WidgetTestAccess::trail(eq).size(), std::size_t(18));
        WidgetTestAccess::tick(eq);
        QVERIFY(WidgetTestAccess::trail(eq).empty());
    }

    void bars_stay_in_bounds_in_both_moods() {
        EQWidget eq;
        eq.set_on(true);
        for (int i = 0; i < 1500; ++i) {
            WidgetTestAccess::tick(eq);
            for (double h : WidgetTestAccess::heights(eq))
                QVERIFY2(h >= 0.03 && h <= 0.97, qPrintable(QString::number(h)));
            QVERIFY(WidgetTestAccess::idle_phase(eq) >= 0 &&
                    WidgetTestAccess::idle_phase(eq) < 2 * std::numbers::pi);
        }
        eq.set_on(false);
        const auto countdowns = WidgetTestAccess::countdowns(eq);
        for (int i = 0; i < 1500; ++i) {
            WidgetTestAccess::tick(eq);
            for (double h : WidgetTestAccess::heights(eq))
                QVERIFY(h >= 0.03);
        }
        // The countdowns to new targets wait while idle; the bars settle into the wave near the floor.
        QCOMPARE(WidgetTestAccess::countdowns(eq), countdowns);
        for (double h : WidgetTestAccess::heights(eq))
            QVERIFY(h < 0.11);
    }

    // Through one cache's life (the mood fading in and out, the idle phase turning, the pointer
    // trailing, the width changing) every frame is the literal one: no channel of any pixel differs
    // by more than 2, at 1x and at 2x.
    void cached_picture_matches_literal_data() {
        QTest::addColumn<double>("ratio");
        QTest::newRow("1x") << 1.0;
        QTest::newRow("2x") << 2.0;
    }

    void cached_picture_matches_literal() {
        QFETCH(double, ratio);
        ui::EqPaintCache cache;
        std::array<double, EQWidget::BARS> heights{};
        std::deque<ui::EqTrailPoint> trail;
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> height(0.03, 0.97);
        const double fades[] = {0.0, 0.07, 0.43, 1.0, 0.958, 0.18, 0.0};
        for (const int width : {208, 317}) {
            for (int frame = 0; frame < 14; ++frame) {
                const double fade = fades[frame % std::size(fades)];
                for (double& h : heights)
                    h = fade == 0.0 ? height(rng) / 8 : height(rng);
                for (ui::EqTrailPoint& point : trail)
                    point.strength -= 0.06;
                std::erase_if(trail, [](const ui::EqTrailPoint& point) { return point.strength <= 0; });
                trail.push_back({17.3 * frame, 9.6 * frame, 1.0});
                const ui::EqScene scene{width, 100, fade, frame * 0.55, heights, trail};
                const QImage literal =
                    painted(scene, ratio, [&](QPainter& p) { testing_support::paint_eq_literal(p, scene); });
                const QImage cached = painted(scene, ratio, [&](QPainter& p) { cache.paint(p, scene); });
                const int difference = largest_channel_difference(literal, cached);
                QVERIFY2(difference <= 2,
                         qPrintable(
                             QStringLiteral("width %1, frame %2: %3").arg(width).arg(frame).arg(difference)));
            }
        }
    }

    // The widget paints from its cache, and asks for a repaint only when its frame changed.
    void widget_paints_its_frame_once() {
        EQWidget eq;
        eq.setFixedSize(208, 100);
        WidgetTestAccess::fade(eq) = 0.43;
        QVERIFY(largest_channel_difference(render_literal(eq), render(eq)) <= 2);
        eq.show();
        QVERIFY(QTest::qWaitForWindowExposed(&eq));
        PaintCounter paints(eq);
        WidgetTestAccess::show_frame(eq);
        QTRY_COMPARE(paints.count, 1);
        WidgetTestAccess::show_frame(eq); // nothing moved
        QCoreApplication::processEvents();
        QCOMPARE(paints.count, 1);
        WidgetTestAccess::tick(eq);
        WidgetTestAccess::show_frame(eq);
        QTRY_COMPARE(paints.count, 2);
    }

    // Steps follow the time the frames report, whatever their rate: 14 ms per step, the rest kept.
    void steps_follow_elapsed_time() {
        EQWidget eq;
        ui::FrameClock* clock = ui::FrameClock::of(&eq);
        for (int frame = 0; frame < 50; ++frame)
            clock->advance(50);
        // 2500 ms are 178 steps of 14 ms, 1.1 rad a second of idle phase.
        QVERIFY(qAbs(WidgetTestAccess::idle_phase(eq) - 178 * 0.014 * 1.1) < 1e-9);
    }

    // A body is the violet ramp, lighter toward its top (one tall bar among low ones, away from the glows).
    void bar_body_is_the_violet_ramp() {
        EQWidget eq;
        eq.setFixedSize(208, 100);
        WidgetTestAccess::heights(eq).fill(0.03);
        WidgetTestAccess::heights(eq)[10] = 0.6; // bar zone 72: top at 28.8, pixels 80 ... 86
        WidgetTestAccess::fade(eq) = 1.0;
        const QImage image = render(eq);
        const QColor upper = image.pixelColor(83, 49);
        const QColor lower = image.pixelColor(83, 61);
        for (const QColor& c : {upper, lower})
            QVERIFY2(c.blue() > 1.5 * c.red() && c.red() > c.green(), qPrintable(c.name()));
        QVERIFY(upper.blue() > lower.blue() + 40);
        QVERIFY(image.pixelColor(79, 61).blue() < 30); // the gap beside it shows the background
    }

    // Where the breathing would give a negative alpha, the glow is absent rather than dark.
    void ambient_glow_never_darkens() {
        EQWidget eq;
        eq.setFixedSize(208, 100);
        WidgetTestAccess::idle_phase(eq) = 3 * std::numbers::pi / 2; // breathe -0.1
        QImage image = render(eq);
        QCOMPARE(image.pixelColor(104, 0), QColor(7, 3, 20));
        WidgetTestAccess::idle_phase(eq) = std::numbers::pi / 2; // full glow
        image = render(eq);
        QVERIFY(image.pixelColor(104, 0).blue() > 20);
    }
};

QTEST_MAIN(TestWidgetsEqualiser)
#include "test_widgets_equaliser.moc"
