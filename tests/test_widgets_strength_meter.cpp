/*
 * Drives the strength bar and the length stepper by hand: ticks are called directly and the repeat
 * timer's timeout is emitted by the test, so results rest on step counts rather than elapsed time.
 * The meter tests follow target, shown value and ripple, then check pixels of a rendered picture.
 * The stepper tests send mouse events to its two buttons and count valueChanged. Each test
 * function builds its own widget, with a TestHome made before it and dropped after it.
 */
#include "support/render_widget.h"
#include "support/test_home.h"
#include "support/widget_test_access.h"
#include "ui/kit/frame_clock.h"
#include "ui/widgets/length_stepper.h"
#include "ui/widgets/strength_meter.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <optional>

using ui::LengthStepper;
using ui::StrengthMeter;
using ui::WidgetTestAccess;

namespace {

// The largest difference of the three channels decides and alpha is left out: 8 off in red alone
// passes, 9 does not. The slack is for gradient pixels, which lie just short of a stop's exact
// colour.
bool close(const QColor& a, const QColor& b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                     std::abs(a.blue() - b.blue())}) <= 8;
}

// Ticks by hand until the meter stops its own timer, and gives the number of ticks taken. The cap
// keeps a meter that never rests from hanging the test: the count comes back as 1000 and a
// comparison with the expected number fails.
int ticks_until_rest(StrengthMeter& meter) {
    int ticks = 0;
    while (WidgetTestAccess::timer(meter).isActive() && ticks < 1000) {
        WidgetTestAccess::tick(meter);
        ++ticks;
    }
    return ticks;
}

} // namespace

class TestWidgetsStrengthMeter : public QObject {
    Q_OBJECT
    std::optional<testing_support::TestHome> home_;

private slots:
    // Qt Test calls this before a test function, and again for each data row, so no run inherits
    // the TestHome of the one before.
    void init() { home_.emplace(); }
    void cleanup() { home_.reset(); }

    void meter_settles_exactly_and_the_ripple_ends() {
        StrengthMeter meter(5);
        QCOMPARE(meter.height(), 5);
        meter.set_value(150);
        QCOMPARE(WidgetTestAccess::target(meter), 100);
        // No tick has run yet, so the value shown is still 0 while the target goes from 100 back
        // to 0.
        meter.set_value(-5);
        QCOMPARE(WidgetTestAccess::target(meter), 0);
        QCOMPARE(ticks_until_rest(meter), 25); // from 0 to 0: only the ripple runs

        meter.set_value(80);
        QVERIFY(WidgetTestAccess::timer(meter).isActive());
        QCOMPARE(WidgetTestAccess::timer(meter).interval(), 14);
        // The ripple loses 0.04 of its strength a tick, so 25 ticks use it up. The bar takes
        // longer: 25 + 7 = 32 ticks from 0 to 80.
        for (int i = 0; i < 25; ++i)
            WidgetTestAccess::tick(meter);
        // QCOMPARE gives doubles a relative tolerance, which shrinks to nothing against 0.0, so
        // the ripple has to end on exact zero.
        QCOMPARE(WidgetTestAccess::wobble(meter), 0.0);
        QCOMPARE(ticks_until_rest(meter), 7); // settles on the 32nd tick
        QCOMPARE(WidgetTestAccess::display(meter), 80.0);

        meter.set_value(80); // the current target: no ripple, no restart
        QVERIFY(!WidgetTestAccess::timer(meter).isActive());
        QCOMPARE(WidgetTestAccess::wobble(meter), 0.0);

        meter.set_value(20);
        for (int i = 0; i < 5; ++i)
            WidgetTestAccess::tick(meter);
        const double shown = WidgetTestAccess::display(meter);
        meter.set_value(60); // a fresh ripple at full strength, easing on from the value shown
        QCOMPARE(WidgetTestAccess::wobble(meter), 1.0);
        QCOMPARE(WidgetTestAccess::display(meter), shown);
    }

    // The track is #1a1230; the fill runs from #7c3aed to the tip colour of the band shown.
    void meter_colours_data() {
        QTest::addColumn<int>("score");
        QTest::addColumn<QColor>("tip");
        // The rows sit on both sides of each band limit: 34 against 35, and 69 against 70.
        QTest::newRow("weak") << 34 << QColor("#ef4444");
        QTest::newRow("fair") << 35 << QColor("#f59e0b");
        QTest::newRow("fair top") << 69 << QColor("#f59e0b");
        QTest::newRow("strong") << 70 << QColor("#a855f7");
    }

    void meter_colours() {
        QFETCH(int, score);
        QFETCH(QColor, tip);
        StrengthMeter meter(6);
        meter.resize(400, 6);
        meter.set_value(score);
        // Brings the meter to rest first, so that the fill width matches the score and the ripple
        // is over.
        ticks_until_rest(meter);
        const QImage image = testing_support::render_widget(meter);
        // Four pixels a point: a score of 35 fills 140 pixels, so column 150 is bare track, column
        // 137 lies just inside the tip and column 2 just inside the start.
        const int w = 400 * score / 100;
        QCOMPARE(image.pixelColor(w + 10, 3), QColor("#1a1230"));
        // Near its ends the gradient has all but reached its stops.
        QVERIFY2(close(image.pixelColor(w - 3, 3), tip), qPrintable(image.pixelColor(w - 3, 3).name()));
        QVERIFY2(close(image.pixelColor(2, 3), QColor("#7c3aed")), qPrintable(image.pixelColor(2, 3).name()));
    }

    void meter_at_zero_paints_only_the_track() {
        StrengthMeter meter(6);
        meter.resize(100, 6);
        WidgetTestAccess::display(meter) = 0.0;
        QCOMPARE(testing_support::render_widget(meter).pixelColor(3, 3), QColor("#1a1230"));
    }

    void stepper_clamps_and_emits_only_on_change() {
        LengthStepper stepper(3); // the first value is taken as given
        QCOMPARE(stepper.value(), 3);
        QCOMPARE(WidgetTestAccess::number(stepper)->text(), QStringLiteral("3"));
        QSignalSpy changed(&stepper, &LengthStepper::valueChanged);
        // The constructor left 3 unclamped. Here the same 3 becomes 8, which differs from the
        // value held, so the signal is emitted.
        stepper.setValue(3);
        QCOMPARE(changed.count(), 1);
        // takeFirst also empties the spy, so the next count starts from 0.
        QCOMPARE(changed.takeFirst().at(0).toInt(), 8);
        QCOMPARE(WidgetTestAccess::number(stepper)->text(), QStringLiteral("8"));
        stepper.setValue(8);
        QCOMPARE(changed.count(), 0);
        stepper.setValue(100);
        QCOMPARE(stepper.value(), 64);
        QCOMPARE(WidgetTestAccess::number(stepper)->text(), QStringLiteral("64"));
        QCOMPARE(changed.count(), 1);

        // At the top, pressing "›" changes nothing and emits nothing, held or not.
        changed.clear();
        QTest::mousePress(WidgetTestAccess::inc(stepper), Qt::LeftButton);
        QVERIFY(WidgetTestAccess::repeat_timer(stepper).isActive());
        // Fires one repeat without waiting for the interval. The braces build the signal's private
        // argument, whose type cannot be named here.
        emit WidgetTestAccess::repeat_timer(stepper).timeout({});
        QTest::mouseRelease(WidgetTestAccess::inc(stepper), Qt::LeftButton);
        QVERIFY(!WidgetTestAccess::repeat_timer(stepper).isActive());
        QCOMPARE(changed.count(), 0);
    }

    void stepper_repeats_while_held() {
        LengthStepper stepper;
        QCOMPARE(stepper.value(), 16);
        QCOMPARE(WidgetTestAccess::dec(stepper)->text(), QStringLiteral("\u2039"));
        QCOMPARE(WidgetTestAccess::inc(stepper)->text(), QStringLiteral("\u203a"));
        QSignalSpy changed(&stepper, &LengthStepper::valueChanged);

        QTest::mouseClick(WidgetTestAccess::dec(stepper), Qt::LeftButton); // a click is one step
        QCOMPARE(stepper.value(), 15);
        QCOMPARE(changed.count(), 1);

        QTest::mousePress(WidgetTestAccess::inc(stepper), Qt::LeftButton);
        QCOMPARE(stepper.value(), 16); // the first step comes with the press
        QCOMPARE(WidgetTestAccess::repeat_timer(stepper).interval(), 80);
        for (int i = 0; i < 3; ++i)
            emit WidgetTestAccess::repeat_timer(stepper).timeout({});
        QCOMPARE(stepper.value(), 19);
        QTest::mouseRelease(WidgetTestAccess::inc(stepper), Qt::LeftButton);
        QVERIFY(!WidgetTestAccess::repeat_timer(stepper).isActive());
        // One from the click, one from the press and three from the repeats; the release adds
        // none.
        QCOMPARE(changed.count(), 5);
    }
};

QTEST_MAIN(TestWidgetsStrengthMeter)
#include "test_widgets_strength_meter.moc"
