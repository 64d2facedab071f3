// One paintEvent of each animated control at the size the main window gives it, and the CPU
// the controls cost together while animating as in an idle main window. The equaliser is
// timed both ways: from its cache (what the program does) and painted literally.
//   bench_widgets_paint --benchmark_filter=Equaliser
#include "app/resources.h"
#include "cpu_time.h"
#include "support/eq_literal.h"
#include "support/widget_test_access.h"
#include "ticker.h"
#include "ui/kit/frame_clock.h"
#include "ui/widgets/copy_flash_overlay.h"
#include "ui/widgets/eq_widget.h"
#include "ui/widgets/gear_button.h"
#include "ui/widgets/gen_charge_btn.h"
#include "ui/widgets/length_stepper.h"
#include "ui/widgets/note_button.h"
#include "ui/widgets/power_btn.h"
#include "ui/widgets/scan_indicator.h"
#include "ui/widgets/strength_meter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>

using ui::WidgetTestAccess;

using bench::process_cpu_seconds;
using bench::run_events_for;
using bench::Ticker;

namespace {

// Times widget.render, which is the widget's paintEvent with the painter set up; `step`
// advances the animation between frames, outside the timing.
void time_paint(benchmark::State& state, QWidget& widget, const std::function<void()>& step,
                QWidget::RenderFlags flags = {}) {
    // One image serves all frames of a run and is filled once, so allocating and clearing it stay
    // out of the figures. It takes the widget's size now, so callers must set the size first.
    QImage target(widget.size(), QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::black);
    // These steps also advance the animation: a control changed once before the call, or in its
    // first step, has had 300 steps to settle when timing starts.
    for (int i = 0; i < 300; ++i) { // warm caches
        step();
        // With the default empty flags only the widget's own paintEvent runs. QWidget::render's
        // own default would also draw the window background and the children.
        widget.render(&target, QPoint(), QRegion(), flags);
    }
    for (auto _ : state) {
        state.PauseTiming();
        step();
        state.ResumeTiming();
        widget.render(&target, QPoint(), QRegion(), flags);
    }
    state.SetLabel(QStringLiteral("%1 x %2").arg(widget.width()).arg(widget.height()).toStdString());
}

// Keeps the pointer moving inside the 208 x 100 equaliser: x stays in 20..187 and y in 30..69.
// Frame 0 is at (20, 30), frame 1 at (27, 33), and frame 24 is back at x 20 but at y 62; the whole
// path repeats after 120 frames. sendEvent delivers at once, so the widget has handled the move
// before the tick that follows.
void move_pointer(ui::EQWidget& eq, int frame) {
    const QPointF at(20 + (frame * 7) % 168, 30 + (frame * 3) % 40);
    QMouseEvent move(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&eq, &move);
}

void BM_Equaliser(benchmark::State& state) {
    const bool on = state.range(0) != 0;
    const bool literal = state.range(1) != 0;
    const bool trail = state.range(2) != 0;
    ui::EQWidget eq;
    eq.setFixedSize(208, 100);
    eq.set_on(on);
    int frame = 0;
    const auto step = [&] {
        if (trail)
            move_pointer(eq, frame++);
        WidgetTestAccess::tick(eq);
    };
    if (!literal) {
        time_paint(state, eq, step);
        return;
    }
    // The literal path draws no widget, so it bypasses time_paint and has no warm-up frames. The
    // painter is made and destroyed inside the timed part, as is the reading of the scene.
    QImage target(eq.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        step();
        state.ResumeTiming();
        QPainter painter(&target);
        testing_support::paint_eq_literal(painter, WidgetTestAccess::scene(eq));
    }
    // Written by hand in the form time_paint uses, so it must follow the fixed size above.
    state.SetLabel("208 x 100");
}
BENCHMARK(BM_Equaliser)
    ->ArgNames({"on", "literal", "trail"})
    ->Args({0, 0, 0})
    ->Args({1, 0, 0})
    ->Args({1, 0, 1})
    ->Args({0, 1, 0})
    ->Args({1, 1, 0})
    ->Unit(benchmark::kMicrosecond);

void BM_PowerBtn(benchmark::State& state) {
    ui::PowerBtn button;
    button.setFixedSize(64, 64);
    // Toggled before time_paint, so the ticks of the warm-up come after the change.
    if (state.range(0))
        button.toggle();
    time_paint(state, button, [&] { WidgetTestAccess::tick(button); });
}
BENCHMARK(BM_PowerBtn)->ArgName("on")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_GenChargeBtn(benchmark::State& state) {
    ui::GenChargeBtn button;
    button.setFixedWidth(596);
    // The argument is a whole percentage, and dividing by 100.0 keeps the fraction: 60 gives 0.6.
    // The empty step leaves the charge there for every frame.
    WidgetTestAccess::charge(button) = state.range(0) / 100.0;
    time_paint(state, button, [] {});
}
BENCHMARK(BM_GenChargeBtn)->ArgName("charge_percent")->Arg(0)->Arg(60)->Unit(benchmark::kMicrosecond);

void BM_CopyFlashOverlay(benchmark::State& state) {
    QWidget field;
    field.resize(564, 40);
    // Declared after its parent, so it is destroyed first and the field never tries to delete an
    // object on the stack.
    ui::CopyFlashOverlay overlay(&field);
    overlay.setGeometry(field.rect());
    time_paint(state, overlay, [&] {
        // Asks for the overlay's own hidden flag, because the field is never shown and isVisible()
        // would therefore be false on every frame, triggering the flash anew each time.
        if (overlay.isHidden())
            overlay.trigger();
        WidgetTestAccess::tick(overlay);
    });
}
BENCHMARK(BM_CopyFlashOverlay)->Unit(benchmark::kMicrosecond);

// Rippling gives the meter a new value before every frame, 80, then 20, then 80, and six ticks to
// get part of the way. Otherwise the first warm-up step sets 80 and runs 100 ticks, and later
// steps do nothing, so the timed frames all show the same state.
void BM_StrengthMeter(benchmark::State& state) {
    const bool rippling = state.range(1) != 0;
    ui::StrengthMeter meter(5);
    meter.setFixedWidth(static_cast<int>(state.range(0)));
    int score = 20;
    time_paint(state, meter, [&] {
        if (rippling) {
            score = score == 20 ? 80 : 20;
            meter.set_value(score);
            for (int i = 0; i < 6; ++i)
                WidgetTestAccess::tick(meter);
        } else if (score != 80) {
            score = 80;
            meter.set_value(score);
            for (int i = 0; i < 100; ++i)
                WidgetTestAccess::tick(meter);
        }
    });
}
BENCHMARK(BM_StrengthMeter)
    ->ArgNames({"width", "rippling"})
    ->Args({184, 0})
    ->Args({184, 1})
    ->Args({564, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_LengthStepper(benchmark::State& state) {
    ui::LengthStepper stepper;
    // The stepper is never shown, so nothing else would bring it to its size hint before
    // time_paint reads its size.
    stepper.adjustSize();
    time_paint(
        state, stepper, [] {}, QWidget::DrawChildren);
}
BENCHMARK(BM_LengthStepper)->Unit(benchmark::kMicrosecond);

void BM_GearButton(benchmark::State& state) {
    ui::GearButton gear;
    double angle = 0;
    time_paint(state, gear, [&] {
        // Three degrees a frame, a full turn in 120 frames: 354 goes to 357, and 357 + 3 reaches
        // 360 and wraps to 0. Hover and angle are written directly, with no tick between frames.
        angle = angle + 3 >= 360 ? 0 : angle + 3;
        WidgetTestAccess::hover(gear) = true;
        WidgetTestAccess::angle(gear) = angle;
    });
}
BENCHMARK(BM_GearButton)->Unit(benchmark::kMicrosecond);

void BM_NoteButton(benchmark::State& state) {
    ui::NoteButton note;
    time_paint(state, note, [&] { WidgetTestAccess::tick(note); });
}
BENCHMARK(BM_NoteButton)->Unit(benchmark::kMicrosecond);

void BM_ScanIndicator(benchmark::State& state) {
    ui::ScanIndicator scan;
    scan.set_scanning(true);
    scan.set_status(QStringLiteral("ok"));
    time_paint(state, scan, [&] { WidgetTestAccess::tick(scan); });
}
BENCHMARK(BM_ScanIndicator)->Unit(benchmark::kMicrosecond);

// The controls of an idle main window, in one window at their sizes, left to animate: the
// equaliser (off) and the note button breathe at the slow frame rate; the others stand still until
// used. With the argument 1 the two are replaced by Tickers of the same sizes on one clock at that
// rate, which shows the part of the figure that is Qt's own.
void BM_IdleControls(benchmark::State& state) {
    const bool tickers = state.range(0) != 0;
    double percent = 0.0;
    for (auto _ : state) {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* title = new QHBoxLayout;
        title->addWidget(new ui::ScanIndicator);
        if (tickers) {
            auto* eq = new Ticker(QSize(208, 100), true);
            auto* note = new Ticker(QSize(36, 36), true);
            layout->addWidget(eq);
            layout->addWidget(new Ticker(QSize(64, 64), true));
            title->addWidget(note);
            bench::tick_together(&window, {eq, note}, ui::FrameClock::SLOW_MS);
        } else {
            auto* eq = new ui::EQWidget;
            eq->setFixedSize(208, 100);
            layout->addWidget(eq);
            auto* power = new ui::PowerBtn;
            power->setFixedSize(64, 64);
            layout->addWidget(power);
            title->addWidget(new ui::NoteButton);
        }
        title->addWidget(new ui::GearButton);
        layout->addWidget(new ui::GenChargeBtn);
        layout->addWidget(new ui::StrengthMeter(5));
        layout->addWidget(new ui::LengthStepper);
        // Gives the widgets in the title row their parent, the window. Until then they have none,
        // so this must come before the window is shown.
        layout->addLayout(title);
        window.show();
        // Lets showing, layout and first paints pass before measuring.
        run_events_for(1000);
        QElapsedTimer wall;
        const double cpu_start = process_cpu_seconds();
        wall.start();
        run_events_for(5000);
        const double cpu = process_cpu_seconds() - cpu_start;
        // Divides by the time really elapsed, as the loop may run past 5000 ms: 0.1 s of CPU over
        // 5 s is 2 percent of one core.
        const double seconds = static_cast<double>(wall.nsecsElapsed()) / 1e9;
        percent = 100.0 * cpu / seconds;
        // The benchmark's reported time is thus just the length of the measured stretch; the
        // result is the cpu_percent counter.
        state.SetIterationTime(seconds);
    }
    state.counters["cpu_percent"] = percent;
    std::printf("idle %s: %.2f %% of one core\n", tickers ? "tickers in their place" : "controls", percent);
    std::fflush(stdout);
}
BENCHMARK(BM_IdleControls)
    ->ArgName("tickers")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    // The platform is chosen when QApplication is constructed, so this must come first. A value
    // already set wins, which allows a run on a real screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // A named style keeps the figures from depending on the one Qt would pick for the desktop.
    QApplication::setStyle(QStringLiteral("Fusion"));
    app::load_styles(application);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
