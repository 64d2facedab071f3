// The paint caches on a screen of device pixel ratio 2: each cached picture is the literal drawing
// at that ratio, with the keys that change within one control's life varied.
#include "support/eq_literal.h"
#include "support/picture_compare.h"
#include "support/power_pictures.h"
#include "support/test_home.h"
#include "support/widget_test_access.h"
#include "ui/widgets/eq_widget.h"
#include "ui/widgets/note_button.h"
#include "ui/widgets/power_btn.h"

#include <QApplication>
#include <QPainter>
#include <QtTest>
#include <functional>
#include <optional>

using testing_support::drawn;
using testing_support::grabbed;
using testing_support::largest_difference;
using ui::WidgetTestAccess;

class TestWidgetsHidpi : public QObject {
    Q_OBJECT
    std::optional<testing_support::TestHome> home_;

private slots:
    void init() { home_.emplace(); }
    void cleanup() { home_.reset(); }

    void screen_is_at_ratio_two() {
        QWidget widget;
        QCOMPARE(widget.devicePixelRatioF(), 2.0);
    }

    // The equaliser as the screen shows it, through the moods and a change of width.
    void equaliser_cache_is_the_literal_drawing() {
        ui::EQWidget eq;
        for (const int width : {208, 250}) {
            eq.setFixedSize(width, 100);
            for (int frame = 0; frame < 40; ++frame) {
                if (frame == 10)
                    eq.set_on(true);
                if (frame == 30)
                    eq.set_on(false);
                WidgetTestAccess::tick(eq);
                const QImage literal = drawn(eq.size(), 2.0, [&](QPainter& p) {
                    testing_support::paint_eq_literal(p, WidgetTestAccess::scene(eq));
                });
                const int difference = largest_difference(grabbed(eq), literal);
                QVERIFY2(difference <= 2, qPrintable(QStringLiteral("width %1, frame %2, fade %3: %4")
                                                         .arg(width)
                                                         .arg(frame)
                                                         .arg(WidgetTestAccess::fade(eq))
                                                         .arg(difference)));
            }
        }
    }

    // The notes button keeps a picture per glow, tilt and hover; each is its literal drawing.
    void notes_pictures_are_the_literal_drawing() {
        ui::NoteButton note;
        const struct {
            bool hover;
            double angle;
            double pulse;
        } states[] = {
            {false, 0.0, 0.0}, {false, 0.0, 1.5}, {true, 6.0, 1.5}, {true, 12.0, 4.7}, {false, 3.0, 4.7}};
        for (const auto& state : states) {
            WidgetTestAccess::hover(note) = state.hover;
            WidgetTestAccess::angle(note) = state.angle;
            WidgetTestAccess::pulse(note) = state.pulse;
            const QImage literal =
                drawn(note.size(), 2.0, [&](QPainter& p) { WidgetTestAccess::paint_literally(note, p); });
            QVERIFY(largest_difference(grabbed(note), literal) <= 2);
        }
    }

    // The power button's picture while off, at both of its sizes.
    void power_picture_is_the_literal_drawing() {
        ui::PowerBtn button;
        for (const QSize size : {QSize(72, 72), QSize(64, 64)}) {
            button.setFixedSize(size);
            const QImage literal =
                drawn(button.size(), 2.0, [&](QPainter& p) { WidgetTestAccess::paint_literally(button, p); });
            // Standalone, what lies under the button is the window's own background.
            const QImage shown = grabbed(button);
            QImage expected(shown.size(), QImage::Format_ARGB32_Premultiplied);
            expected.setDevicePixelRatio(2.0);
            expected.fill(shown.pixelColor(0, 0));
            QPainter(&expected).drawImage(0, 0, literal);
            QVERIFY(largest_difference(shown, expected) <= 2);
        }
    }

    // The power button's pictures, off and lit at several phases, at both of its sizes.
    void power_pictures_are_the_literal_drawing() {
        for (const QSize size : {QSize(72, 72), QSize(64, 64)})
            testing_support::check_power_pictures(size);
    }
};

int main(int argc, char** argv) {
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    TestWidgetsHidpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_widgets_hidpi.moc"
