/*
 * Follows the charge button through a full press and release, and the overlay through the whole
 * life of a burst. Time advances only by explicit ticks, which lets the tests name the exact tick
 * on which a charge empties or a burst ends. The timers are checked for their interval and for
 * whether they run, since both widgets must stop theirs once idle. One particle is also rendered
 * to check its colour, alpha and extent.
 */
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

using ui::CopyFlashOverlay;
using ui::FlashParticle;
using ui::GenChargeBtn;
using ui::WidgetTestAccess;

class TestWidgetsGenChargeBtn : public QObject {
    Q_OBJECT
    std::optional<testing_support::TestHome> home_;

private slots:
    // A new home for each test, dropped again in cleanup, keeps them independent of each other.
    void init() { home_.emplace(); }
    void cleanup() { home_.reset(); }

    void charge_rises_while_held_and_drains_after() {
        GenChargeBtn button;
        QCOMPARE(button.text(), QStringLiteral("  Generate"));
        QCOMPARE(button.objectName(), QStringLiteral("btnPrimary"));
        QCOMPARE(button.height(), 40);
        QVERIFY(!WidgetTestAccess::timer(button).isActive());

        QTest::mousePress(&button, Qt::LeftButton);
        QVERIFY(WidgetTestAccess::timer(button).isActive());
        QCOMPARE(WidgetTestAccess::timer(button).interval(), 14);
        WidgetTestAccess::tick(button);
        QCOMPARE(WidgetTestAccess::charge(button), 0.025);
        // Filling takes 1 / 0.025 = 40 ticks. With the one above this makes 61, so the upper limit
        // is tested 21 times over.
        for (int i = 0; i < 60; ++i) // held past full: stays at exactly 1.0
            WidgetTestAccess::tick(button);
        QCOMPARE(WidgetTestAccess::charge(button), 1.0);

        // The spy is attached before the release because that is when a push button emits clicked.
        QSignalSpy clicked(&button, &QPushButton::clicked);
        QTest::mouseRelease(&button, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1); // still an ordinary push button
        WidgetTestAccess::tick(button);
        QCOMPARE(WidgetTestAccess::charge(button), 1.0 - 0.06);
        // With the tick above this makes 16: 1.0 - 16 × 0.06 = 0.04, so some charge is left and
        // the timer must still run.
        for (int i = 0; i < 15; ++i)
            WidgetTestAccess::tick(button);
        QVERIFY(WidgetTestAccess::timer(button).isActive());
        WidgetTestAccess::tick(button); // the 17th tick empties it and stops the timer
        QCOMPARE(WidgetTestAccess::charge(button), 0.0);
        QVERIFY(!WidgetTestAccess::timer(button).isActive());
    }

    void right_button_does_not_charge() {
        GenChargeBtn button;
        // The timer is checked while the button is still down, since a release would stop a charge
        // and hide the mistake.
        QTest::mousePress(&button, Qt::RightButton);
        QVERIFY(!WidgetTestAccess::timer(button).isActive());
        QTest::mouseRelease(&button, Qt::RightButton);
        QCOMPARE(WidgetTestAccess::charge(button), 0.0);
    }

    // Alpha starts at 1.0 and loses 0.035 a tick: 0.02 is left after 28 ticks, and the 29th takes
    // it below zero.
    void burst_dies_on_the_29th_tick_and_hides() {
        QLineEdit field;
        // The width of 564 puts the centre at 282, the middle of the start range checked below.
        field.resize(564, 40);
        field.show();
        CopyFlashOverlay overlay(&field);
        QVERIFY(overlay.isHidden());
        QVERIFY(overlay.testAttribute(Qt::WA_TransparentForMouseEvents));
        overlay.setGeometry(field.rect());
        overlay.trigger();
        QCOMPARE(overlay.particles().size(), 28);
        QVERIFY(overlay.isVisible());
        QCOMPARE(WidgetTestAccess::timer(overlay).interval(), 14);
        // Checked before any tick, while the particles still stand where trigger() put them. The
        // ranges hold for each particle, so the test does not depend on the exact positions or
        // hues drawn.
        for (const FlashParticle& p : overlay.particles()) {
            QCOMPARE(p.a, 1.0);
            QVERIFY(p.x >= 282 - 60 && p.x <= 282 + 60);
            QVERIFY(QList<int>({260, 270, 280, 290, 300}).contains(p.hue));
        }
        // A copy, because the tick changes the overlay's own records. The expected values are
        // built from it, whatever speed this particle was given.
        const FlashParticle first = overlay.particles().first();
        WidgetTestAccess::tick(overlay);
        QCOMPARE(overlay.particles().first().x, first.x + first.vx);
        QCOMPARE(overlay.particles().first().vy, first.vy + 0.12);

        overlay.trigger(); // a second burst replaces the first and keeps one timer
        QCOMPARE(overlay.findChildren<ui::Animation*>().size(), 1);
        // The first burst had already lost one tick. Being visible after 28 more shows that the
        // second started again from full alpha.
        for (int i = 0; i < 28; ++i)
            WidgetTestAccess::tick(overlay);
        QVERIFY(overlay.isVisible());
        WidgetTestAccess::tick(overlay);
        QVERIFY(overlay.isHidden());
        QVERIFY(!WidgetTestAccess::timer(overlay).isActive());
        QCOMPARE(overlay.particles().size(), 28); // the spent records stay until replaced
    }

    void an_empty_launch_hides_on_the_first_tick() {
        QWidget field;
        field.show();
        CopyFlashOverlay overlay(&field);
        // Launching shows the overlay even with nothing to draw; the next tick finds no living
        // particle and hides it, so an empty list cannot leave it on screen.
        overlay.launch({});
        QVERIFY(overlay.isVisible());
        WidgetTestAccess::tick(overlay);
        QVERIFY(overlay.isHidden());
    }

    // A particle is a disc in the HLS colour of its hue at lightness 0.65, alpha a × 220.
    void particle_colour() {
        QWidget field;
        field.resize(100, 40);
        CopyFlashOverlay overlay(&field);
        overlay.resize(100, 40);
        FlashParticle particle;
        particle.x = 50;
        particle.y = 20;
        particle.r = 5;
        particle.a = 1.0;
        particle.hue = 260;
        // No tick follows, so the particle is drawn with alpha 1.0 and at the position given.
        overlay.launch({particle});
        QImage image(overlay.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        overlay.render(&image, QPoint(), QRegion(), {});
        const QColor centre = image.pixelColor(50, 20);
        QCOMPARE(centre.alpha(), 220);
        // rgb() leaves alpha out, so this compares the colour alone; the 220 is checked above.
        QCOMPARE(centre.rgb(), QColor(136, 76, 254).rgb());
        // 7 px below the centre, outside the radius of 5, so the pixel must stay untouched.
        QCOMPARE(image.pixelColor(50, 27).alpha(), 0);
    }
};

QTEST_MAIN(TestWidgetsGenChargeBtn)
#include "test_widgets_gen_charge_btn.moc"
