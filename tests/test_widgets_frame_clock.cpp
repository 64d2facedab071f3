#include "core/clock.h"
#include "support/paint_counter.h"
#include "support/test_home.h"
#include "support/widget_test_access.h"
#include "ui/kit/cover_check.h"
#include "ui/kit/frame_clock.h"
#include "ui/kit/rest_watch.h"
#include "ui/widgets/note_button.h"
#include "ui/widgets/power_btn.h"

#include <QHBoxLayout>
#include <QtTest>
#include <optional>

using ui::Animation;
using ui::FrameClock;
using ui::Pace;

using testing_support::PaintCounter;

namespace {

// A control with an animation that counts its steps.
struct Stepper : QWidget {
    Stepper(int step_ms, Pace pace) : motion(new Animation(this, step_ms, pace, [this] { ++steps; })) {}
    Animation* motion;
    int steps = 0;
};

void shown(QWidget& window) {
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

// A shown window with one slow and one fast control, neither running.
struct TwoPaces {
    QWidget window;
    Stepper* slow = new Stepper(14, Pace::slow);
    Stepper* fast = new Stepper(14, Pace::fast);
    TwoPaces() {
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(slow);
        layout->addWidget(fast);
        shown(window);
    }
};

} // namespace

class TestWidgetsFrameClock : public QObject {
    Q_OBJECT
    std::optional<testing_support::TestHome> home_;

private slots:
    void init() { home_.emplace(); }
    void cleanup() {
        core::clock::reset_clock();
        home_.reset();
    }

    // Each step is a fixed amount of frame time; what a frame leaves over counts toward the next.
    void steps_by_accumulated_time_data() {
        QTest::addColumn<int>("step_ms");
        QTest::addColumn<double>("frame_ms");
        QTest::addColumn<int>("frames");
        QTest::addColumn<int>("steps");
        QTest::newRow("14 ms steps at 60 frames") << 14 << 17.0 << 100 << 121;
        QTest::newRow("14 ms steps at 20 frames") << 14 << 50.0 << 20 << 71;
        QTest::newRow("40 ms steps at 20 frames") << 40 << 50.0 << 8 << 10;
        QTest::newRow("a frame shorter than a step") << 20 << 7.0 << 2 << 0;
    }

    void steps_by_accumulated_time() {
        QFETCH(int, step_ms);
        QFETCH(double, frame_ms);
        QFETCH(int, frames);
        QFETCH(int, steps);
        Stepper control(step_ms, Pace::fast);
        control.motion->start();
        for (int i = 0; i < frames; ++i)
            FrameClock::of(&control)->advance(frame_ms);
        QCOMPARE(control.steps, steps);
    }

    // Motion shown less often keeps its steps; only the showing waits for its own period.
    void shows_at_most_once_a_period() {
        QWidget control;
        int steps = 0;
        int shows = 0;
        Animation motion(
            &control, 40, Pace::slow, [&] { ++steps; }, [&] { ++shows; });
        motion.set_show_every(200);
        motion.start();
        for (int i = 0; i < 10; ++i)
            FrameClock::of(&control)->advance(100);
        QCOMPARE(steps, 25);
        QCOMPARE(shows, 5);
    }

    // Fast motion sets the frame rate of the whole window; slow motion alone runs at 10 a second;
    // nothing running, or the window unseen, runs no frames at all.
    void frame_rate_follows_what_moves() {
        TwoPaces shown_pair;
        QWidget& window = shown_pair.window;
        Stepper* slow = shown_pair.slow;
        Stepper* fast = shown_pair.fast;
        FrameClock* clock = FrameClock::of(&window);
        QCOMPARE(FrameClock::of(slow), clock); // one clock for the window
        QCOMPARE(clock->period(), 0);
        slow->motion->start();
        QCOMPARE(clock->period(), FrameClock::SLOW_MS);
        fast->motion->start();
        QCOMPARE(clock->period(), FrameClock::FAST_MS);
        fast->motion->set_pace(Pace::slow);
        QCOMPARE(clock->period(), FrameClock::SLOW_MS);

        window.showMinimized();
        QTRY_VERIFY(window.isMinimized());
        QCOMPARE(clock->period(), 0);
        window.showNormal();
        QTRY_COMPARE(clock->period(), FrameClock::SLOW_MS);
        window.hide();
        QCOMPARE(clock->period(), 0);
        shown(window);
        QCOMPARE(clock->period(), FrameClock::SLOW_MS);
        slow->motion->stop();
        fast->motion->stop();
        QCOMPARE(clock->period(), 0);
    }

    // Two minutes after the user was last seen, slow motion alone rests; fast motion (the scan)
    // keeps every clock running; a pointer move or a key wakes it.
    void rests_while_the_user_is_away() {
        TwoPaces shown_pair;
        QWidget& window = shown_pair.window;
        Stepper* slow = shown_pair.slow;
        Stepper* fast = shown_pair.fast;
        FrameClock* clock = FrameClock::of(&window);
        slow->motion->start();
        double now = core::clock::now();
        core::clock::set_clock([&now] { return now; });
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &key);

        now += ui::RestWatch::REST_AFTER_S - 1;
        const quint64 before = clock->frames();
        QTRY_VERIFY(clock->frames() > before + 1);
        QVERIFY(!clock->resting());

        now += 1;
        fast->motion->start();
        const quint64 scanning = clock->frames();
        QTRY_VERIFY(clock->frames() > scanning + 1);
        QVERIFY(!clock->resting());
        fast->motion->stop();

        QTRY_VERIFY(clock->resting());
        QCOMPARE(clock->period(), 0);
        const int steps = slow->steps;
        QCoreApplication::processEvents();
        QCOMPARE(slow->steps, steps);

        QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &move);
        QVERIFY(!clock->resting());
        QCOMPARE(clock->period(), FrameClock::SLOW_MS);

        now += ui::RestWatch::REST_AFTER_S;
        QTRY_VERIFY(clock->resting());
        QCoreApplication::sendEvent(&window, &key);
        QCOMPARE(clock->period(), FrameClock::SLOW_MS);
    }

    // A window that other windows cover runs no frames, fast motion included, until it shows again
    // or becomes the active window (the one the user works in is never taken as covered).
    void covered_window_runs_no_frames() {
        TwoPaces shown_pair;
        QWidget& window = shown_pair.window;
        FrameClock* clock = FrameClock::of(&window);
        QWidget other;
        shown(other);
        other.activateWindow();
        QTRY_VERIFY(!window.isActiveWindow());
        bool covered = true;
        int asked = 0;
        ui::set_cover_check([&](const QWidget* w) {
            ++asked;
            return w == &window && covered;
        });
        shown_pair.fast->motion->start();
        clock->check_cover();
        QCOMPARE(asked, 1);
        QVERIFY(!clock->window_seen());
        QCOMPARE(clock->period(), 0);
        const int steps = shown_pair.fast->steps;

        covered = false;
        clock->check_cover();
        QCOMPARE(clock->period(), FrameClock::FAST_MS);
        QTRY_VERIFY(shown_pair.fast->steps > steps);
        covered = true;

        // Made active, it runs at once, and it is not asked about while it stays active.
        clock->check_cover();
        QCOMPARE(clock->period(), 0);
        window.activateWindow();
        QTRY_COMPARE(clock->period(), FrameClock::FAST_MS);
        const int asked_while_active = asked;
        clock->check_cover();
        QCOMPARE(clock->period(), FrameClock::FAST_MS);
        QCOMPARE(asked, asked_while_active + 1); // asked here, and the answer let go
        ui::set_cover_check({});
    }

    // Built before it has a window, a control moves to the clock of the window it is shown in,
    // and its steps go on from where they were.
    void control_follows_its_window() {
        auto* control = new Stepper(14, Pace::fast);
        control->motion->start();
        FrameClock::of(control)->advance(30);
        QCOMPARE(control->steps, 2);
        QWidget window;
        (new QHBoxLayout(&window))->addWidget(control);
        shown(window);
        FrameClock::of(&window)->advance(28);
        QCOMPARE(control->steps, 4);
        QCOMPARE(FrameClock::of(&window)->period(), FrameClock::FAST_MS);
    }

    // Off, the power button runs no frames and repaints nothing; on, it animates.
    void power_button_off_repaints_nothing() {
        ui::PowerBtn button;
        shown(button);
        QCoreApplication::processEvents();
        FrameClock* clock = FrameClock::of(&button);
        PaintCounter paints(button);
        for (int i = 0; i < 60; ++i)
            clock->advance(FrameClock::FAST_MS);
        QCoreApplication::processEvents();
        QCOMPARE(paints.count, 0);
        QCOMPARE(clock->period(), 0);
        button.toggle();
        QCOMPARE(clock->period(), FrameClock::FAST_MS);
        for (int i = 0; i < 3; ++i) {
            clock->advance(FrameClock::FAST_MS);
            QCoreApplication::processEvents();
        }
        QVERIFY(paints.count >= 3);
        button.toggle();
        QCoreApplication::processEvents();
        const int off = paints.count;
        for (int i = 0; i < 60; ++i)
            clock->advance(FrameClock::FAST_MS);
        QCoreApplication::processEvents();
        QCOMPARE(paints.count, off);
    }

    // The notes button breathes slowly and tilts fast; a frame that shows the same picture is not
    // painted again.
    void notes_button_repaints_only_changes() {
        ui::NoteButton note;
        shown(note);
        FrameClock* clock = FrameClock::of(&note);
        QEvent leave(QEvent::Leave); // wherever the pointer is
        QCoreApplication::sendEvent(&note, &leave);
        for (int i = 0; i < 20; ++i)
            clock->advance(FrameClock::FAST_MS);
        QCOMPARE(clock->period(), FrameClock::SLOW_MS);
        PaintCounter paints(note);
        ui::WidgetTestAccess::show_frame(note);
        QCoreApplication::processEvents();
        const int first = paints.count;
        ui::WidgetTestAccess::show_frame(note);
        QCoreApplication::processEvents();
        QCOMPARE(paints.count, first);

        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(&note, &enter);
        QCOMPARE(clock->period(), FrameClock::FAST_MS);
        for (int i = 0; i < 10; ++i)
            clock->advance(FrameClock::FAST_MS);
        QCOMPARE(clock->period(), FrameClock::SLOW_MS); // full tilt reached
    }
};

QTEST_MAIN(TestWidgetsFrameClock)
#include "test_widgets_frame_clock.moc"
