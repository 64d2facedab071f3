// The meter's ripple shape and the stepper's make-up; easing, bands, clamping and hold-to-repeat
// are checked in test_widgets_strength_meter.
#include "support/render_widget.h"
#include "support/test_home.h"
#include "support/widget_test_access.h"
#include "ui/widgets/length_stepper.h"
#include "ui/widgets/strength_meter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <optional>

using ui::WidgetTestAccess;

// Compares rendered meters with each other instead of with stored pictures, and reads the
// stepper's layout and sizes directly. Each test has its own widget and its own home.
class TestWidgetsStrengthLength : public QObject {
    Q_OBJECT
    std::optional<testing_support::TestHome> home_;

private slots:
    void init() { home_.emplace(); }
    void cleanup() { home_.reset(); }

    // While the ripple lasts a fill wider than 4 px is the part below a wavy mid-line; one of 4 px
    // or less stays the plain rounded bar.
    void ripple_shape_data() {
        // At a meter width of 184 the rows fall on both sides of the limit: 184 × 2.8 / 100 = 5.15
        // gives 5 px, the narrowest fill that may ripple.
        QTest::addColumn<double>("display");
        QTest::addColumn<bool>("wavy");
        QTest::newRow("4 px") << 2.2 << false; // int(184 × 2.2 / 100) = 4
        QTest::newRow("5 px") << 2.8 << true;
        QTest::newRow("92 px") << 50.0 << true;
    }

    void ripple_shape() {
        QFETCH(double, display);
        QFETCH(bool, wavy);
        ui::StrengthMeter meter(5);
        meter.resize(184, 5);
        // The same fill without a ripple is the reference, so any difference below is due to the
        // ripple alone.
        WidgetTestAccess::set_display(meter, display, 0.0);
        const QImage plain = testing_support::render_widget(meter);
        WidgetTestAccess::set_display(meter, display, 1.0);
        // One comparison serves both kinds of row: a wide fill must change, while a 4 px fill must
        // match the plain picture exactly even at full ripple.
        QCOMPARE(testing_support::render_widget(meter) != plain, wavy);
        WidgetTestAccess::set_display(meter, display, 0.01); // a ripple this faint is over
        QCOMPARE(testing_support::render_widget(meter), plain);
    }

    void stepper_make_up() {
        ui::LengthStepper stepper(16);
        QCOMPARE(stepper.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        QCOMPARE(stepper.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        auto* layout = qobject_cast<QHBoxLayout*>(stepper.layout());
        // QVERIFY leaves the test on failure, so the layout is not used below when the cast gives
        // null.
        QVERIFY(layout);
        QCOMPARE(layout->spacing(), 6);
        QCOMPARE(layout->contentsMargins(), QMargins());
        // Compares pointers, which fixes the order from left to right: decrease, number, increase.
        QCOMPARE(layout->itemAt(0)->widget(), WidgetTestAccess::dec(stepper));
        QCOMPARE(layout->itemAt(1)->widget(), WidgetTestAccess::number(stepper));
        QCOMPARE(layout->itemAt(2)->widget(), WidgetTestAccess::inc(stepper));
        for (QPushButton* arrow : {WidgetTestAccess::dec(stepper), WidgetTestAccess::inc(stepper)}) {
            QCOMPARE(arrow->size(), QSize(32, 28));
            QCOMPARE(arrow->cursor().shape(), Qt::PointingHandCursor);
        }
        QCOMPARE(WidgetTestAccess::number(stepper)->width(), 36);
        QCOMPARE(WidgetTestAccess::number(stepper)->alignment(), Qt::AlignCenter);
        // Two arrows, the number and two gaps: 112 px. The sum has no margin term because the
        // margins are zero, and a change to any width or to the spacing must be repeated here.
        QCOMPARE(stepper.sizeHint().width(), 32 + 6 + 36 + 6 + 32);
    }
};

QTEST_MAIN(TestWidgetsStrengthLength)
#include "test_widgets_strength_length.moc"
