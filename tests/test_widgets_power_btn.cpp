#include "support/power_pictures.h"
#include "support/render_widget.h"
#include "support/test_home.h"
#include "support/widget_test_access.h"
#include "ui/kit/frame_clock.h"
#include "ui/widgets/power_btn.h"
#include "ui/widgets/power_glow.h"

#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

using testing_support::colour_distance;
using testing_support::render_widget;
using ui::WidgetTestAccess;

namespace {

using Stops = std::vector<std::pair<double, QColor>>;
const Stops on_disc{{0, QColor(0xf0, 0xd0, 0xff)},
                    {0.3, QColor(0xc0, 0x60, 0xff)},
                    {0.7, QColor(0x7b, 0x2f, 0xff)},
                    {1, QColor(0x3a, 0x0a, 0x80)}};
const Stops off_disc{
    {0, QColor(0x2a, 0x1a, 0x44)}, {0.5, QColor(0x18, 0x0e, 0x30)}, {1, QColor(0x0a, 0x06, 0x18)}};

// The colour of opaque gradient stops at t.
QColor along(const Stops& stops, double t) {
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (t > stops[i].first)
            continue;
        const auto& [t0, c0] = stops[i - 1];
        const auto& [t1, c1] = stops[i];
        const double f = (t - t0) / (t1 - t0);
        return QColor::fromRgbF(c0.redF() + f * (c1.redF() - c0.redF()),
                                c0.greenF() + f * (c1.greenF() - c0.greenF()),
                                c0.blueF() + f * (c1.blueF() - c0.blueF()));
    }
    return stops.back().second;
}

void ticks(ui::PowerBtn& button, int count) {
    for (int i = 0; i < count; ++i)
        WidgetTestAccess::tick(button);
}

} // namespace

class TestWidgetsPowerBtn : public QObject {
    Q_OBJECT
    std::optional<testing_support::TestHome> home_;

private slots:
    void init() { home_.emplace(); }
    void cleanup() { home_.reset(); }

    // Off, its picture never changes, so nothing runs until it is switched on.
    void starts_off_with_no_frames_running() {
        ui::PowerBtn button;
        QCOMPARE(button.size(), QSize(72, 72));
        QVERIFY(!button.active());
        QVERIFY(!button.isCheckable());
        QCOMPARE(button.cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(!WidgetTestAccess::timer(button).isActive());
        QCOMPARE(WidgetTestAccess::timer(button).interval(), 20);
        button.toggle();
        QVERIFY(WidgetTestAccess::timer(button).isActive());
        button.toggle();
        QVERIFY(!WidgetTestAccess::timer(button).isActive());
    }

    void phases_move_only_while_on_and_resume() {
        ui::PowerBtn button;
        ticks(button, 10);
        QCOMPARE(WidgetTestAccess::phases(button), (std::array<double, 3>{0.0, 0.0, 0.0}));

        button.toggle();
        QVERIFY(button.active());
        QVERIFY(WidgetTestAccess::timer(button).isActive());
        WidgetTestAccess::tick(button);
        QCOMPARE(WidgetTestAccess::phases(button), (std::array<double, 3>{0.05, 0.035, 0.08}));
        ticks(button, 99);
        const auto reached = WidgetTestAccess::phases(button);

        button.toggle();
        QVERIFY(!button.active());
        ticks(button, 50);
        QCOMPARE(WidgetTestAccess::phases(button), reached); // frozen while off

        button.toggle();
        ticks(button, 1000); // wraps, never leaves [0, 2π)
        for (const double phase : WidgetTestAccess::phases(button))
            QVERIFY(phase >= 0.0 && phase < 2 * std::numbers::pi);
        QCOMPARE(WidgetTestAccess::phases(button)[0],
                 std::fmod(reached[0] + 1000 * 0.05, 2 * std::numbers::pi));
    }

    void a_click_alone_does_not_switch() {
        ui::PowerBtn button;
        QSignalSpy clicked(&button, &QPushButton::clicked);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicked.size(), 1);
        QVERIFY(!button.active());
        button.toggle();
        button.toggle();
        button.toggle();
        QVERIFY(button.active());
    }

    // At 64 × 64 the disc is the ellipse in (2, 2, 60, 60), at 72 × 72 in (6, 6, 60, 60).
    void disc_glyph_and_decoration_data() {
        QTest::addColumn<int>("side");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QColor>("outline");
        QTest::addColumn<QColor>("glyph");
        const QColor off_outline(0x2a, 0x1a, 0x40), on_outline(0xc0, 0x84, 0xfc);
        const QColor off_glyph(0x4a, 0x2a, 0x6a), on_glyph(Qt::white);
        QTest::newRow("64 off") << 64 << false << off_outline << off_glyph;
        QTest::newRow("64 on") << 64 << true << on_outline << on_glyph;
        QTest::newRow("72 off") << 72 << false << off_outline << off_glyph;
        QTest::newRow("72 on") << 72 << true << on_outline << on_glyph;
    }

    void disc_glyph_and_decoration() {
        QFETCH(int, side);
        QFETCH(bool, on);
        QFETCH(QColor, outline);
        QFETCH(QColor, glyph);
        ui::PowerBtn button;
        button.setFixedSize(side, side);
        if (on)
            button.toggle();
        const QImage image = render_widget(button);
        const int c = side / 2;
        QCOMPARE(image.pixelColor(c, c - 30), outline);   // top of the disc's 2 px outline
        QCOMPARE(image.pixelColor(c - 30, c), outline);   // its left side
        QCOMPARE(image.pixelColor(c - 1, c - 12), glyph); // the stroke above the centre
        QCOMPARE(image.pixelColor(c - 12, c + 2), glyph); // the arc at 9 o'clock
        QVERIFY(colour_distance(image.pixelColor(c + 12, c + 2), glyph) > 30); // its opening at 3 o'clock
        // The disc's gradient is centred 8 px up and left of the centre, with radius 42.
        for (const QPoint pixel : {QPoint(c - 6, c - 6), QPoint(c + 10, c + 14)}) {
            const QColor expected =
                along(on ? on_disc : off_disc,
                      QLineF(QPointF(c - 8, c - 8), pixel + QPointF(0.5, 0.5)).length() / 42);
            QVERIFY2(colour_distance(image.pixelColor(pixel), expected) <= 3,
                     qPrintable(image.pixelColor(pixel).name()));
        }
        // Only while on, the aura reaches out beyond the disc (to a radius of 45 to 55).
        QCOMPARE(image.pixelColor(c - 32, c - 32).alpha() > 0, on);
    }

    // Its kept pictures at 1x (the hidpi test checks them at 2x).
    void pictures_are_the_literal_drawing() {
        for (const QSize size : {QSize(72, 72), QSize(64, 64)})
            testing_support::check_power_pictures(size);
    }

    // Lit inside a panel with room, the glow goes on past the button's square and fades out there
    // (no hard edge where the square ends); off, or with no room around it, there is no layer.
    void lit_glow_spills_past_the_square() {
        QWidget panel;
        panel.resize(240, 240);
        auto* layout = new QVBoxLayout(&panel);
        auto* button = new ui::PowerBtn;
        button->setFixedSize(64, 64);
        layout->addWidget(button, 0, Qt::AlignCenter);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        auto* glow = panel.findChild<ui::PowerGlow*>();
        QVERIFY(!glow || glow->isHidden());

        button->toggle();
        glow = panel.findChild<ui::PowerGlow*>();
        QVERIFY(glow && glow->isVisible());
        QCOMPARE(glow->size(), QSize(2 * ui::PowerGlow::REACH, 2 * ui::PowerGlow::REACH));
        QCOMPARE(glow->geometry().center(), button->geometry().center());
        QVERIFY(glow->testAttribute(Qt::WA_TransparentForMouseEvents));

        QImage image(panel.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        panel.render(&image);
        const QPoint c = button->geometry().center() + QPoint(1, 1);
        // Just outside the square's side, the outer rings and the aura show; at the reach, nothing.
        const QColor background = image.pixelColor(0, 0);
        int outside = 0;
        for (int dy = -30; dy <= 30; ++dy)
            outside = std::max(outside, testing_support::colour_distance(
                                            image.pixelColor(c.x() + 40, c.y() + dy), background));
        QVERIFY(outside > 10);
        QVERIFY(testing_support::colour_distance(image.pixelColor(c.x() + ui::PowerGlow::REACH - 1, c.y()),
                                                 background) <= 1);

        button->toggle();
        QVERIFY(glow->isHidden());

        ui::PowerBtn alone; // no ancestor with room: the button's own square only
        alone.setFixedSize(64, 64);
        alone.show();
        QVERIFY(QTest::qWaitForWindowExposed(&alone));
        alone.toggle();
        QVERIFY(alone.findChildren<ui::PowerGlow*>().isEmpty());
    }
};

QTEST_MAIN(TestWidgetsPowerBtn)
#include "test_widgets_power_btn.moc"
