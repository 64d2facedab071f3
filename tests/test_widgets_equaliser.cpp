#include "support/test_home.h"
#include "ui/widgets/eq_widget.h"

#include <QMouseEvent>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <numbers>
#include <optional>
#include <random>

namespace ui {

class WidgetTestAccess {
public:
    static void tick(EQWidget& eq) { eq._tick(); }
    static double& fade(EQWidget& eq) { return eq._fade; }
    static double& idle_phase(EQWidget& eq) { return eq._idle_phase; }
    static std::deque<EqTrailPoint>& trail(EQWidget& eq) { return eq._trail; }
    static std::array<double, EQWidget::BARS>& heights(EQWidget& eq) { return eq._bh; }
    static const std::array<double, EQWidget::BARS>& countdowns(const EQWidget& eq) { return eq._bnxt; }
    static const QTimer& timer(const EQWidget& eq) { return *eq._timer; }
    static QImage render(EQWidget& eq, bool literal) {
        eq._literal = literal;
        QImage image(eq.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        eq.render(&image, QPoint(), QRegion(), {});
        eq._literal = false;
        return image;
    }
};

} // namespace ui

using ui::EQWidget;
using ui::WidgetTestAccess;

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
        for (double h : WidgetTestAccess::heights(eq))
            QCOMPARE(h, 0.05);
        QCOMPARE(EQWidget::_col(0.45).rgb(), QColor(105, 34, 221).rgb());
        QCOMPARE(EQWidget::_col(0.75, 9), QColor(156, 75, 249, 9));
        QCOMPARE(EQWidget::_col(2.0).rgb(), QColor(210, 160, 255).rgb());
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

    // The cached painting is the literal one: no channel of any pixel differs by more than 2.
    void cached_picture_matches_literal_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("fade");
        QTest::addColumn<bool>("trail");
        QTest::newRow("idle") << 208 << 0.0 << false;
        QTest::newRow("active with trail") << 208 << 1.0 << true;
        QTest::newRow("crossing over") << 208 << 0.43 << true;
        QTest::newRow("another width") << 317 << 1.0 << true;
    }

    void cached_picture_matches_literal() {
        QFETCH(int, width);
        QFETCH(double, fade);
        QFETCH(bool, trail);
        EQWidget eq;
        eq.setFixedSize(width, 100);
        std::mt19937 rng(width);
        std::uniform_real_distribution<double> height(0.03, 0.97);
        for (int frame = 0; frame < 12; ++frame) {
            for (double& h : WidgetTestAccess::heights(eq))
                h = fade == 0.0 ? height(rng) / 8 : height(rng);
            WidgetTestAccess::fade(eq) = fade;
            WidgetTestAccess::idle_phase(eq) = frame * 0.55;
            if (trail)
                move_pointer(eq, QPointF(17 * frame % width, 9 * frame % 100));
            const int difference = largest_channel_difference(WidgetTestAccess::render(eq, true),
                                                              WidgetTestAccess::render(eq, false));
            QVERIFY2(difference <= 2, qPrintable(QStringLiteral("frame %1: %2").arg(frame).arg(difference)));
        }
    }

    // A body is the violet ramp, lighter toward its top (one tall bar among low ones, away from the glows).
    void bar_body_is_the_violet_ramp() {
        EQWidget eq;
        eq.setFixedSize(208, 100);
        WidgetTestAccess::heights(eq).fill(0.03);
        WidgetTestAccess::heights(eq)[10] = 0.6; // bar zone 72: top at 28.8, pixels 80 ... 86
        WidgetTestAccess::fade(eq) = 1.0;
        const QImage image = WidgetTestAccess::render(eq, false);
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
        QImage image = WidgetTestAccess::render(eq, false);
        QCOMPARE(image.pixelColor(104, 0), QColor(7, 3, 20));
        WidgetTestAccess::idle_phase(eq) = std::numbers::pi / 2; // full glow
        image = WidgetTestAccess::render(eq, false);
        QVERIFY(image.pixelColor(104, 0).blue() > 20);
    }
};

QTEST_MAIN(TestWidgetsEqualiser)
#include "test_widgets_equaliser.moc"
