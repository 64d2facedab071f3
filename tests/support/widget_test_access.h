#pragma once

// Reach into the custom-painted controls from the tests, benchmarks and picture tools (each is a
// friend of this).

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

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <deque>

namespace ui {

class WidgetTestAccess {
public:
    // Every animated control: steps of its motion, its frame clock, the frame it would show.
    template <typename Widget> static void tick(Widget& widget, int count = 1) {
        for (int i = 0; i < count; ++i)
            widget._tick();
    }
    template <typename Widget> static const Animation& timer(const Widget& widget) { return *widget._timer; }
    template <typename Widget> static void show_frame(Widget& widget) { widget._show(); }
    template <typename Widget> static bool& hover(Widget& widget) { return widget._hover; }
    // The power and notes buttons' literal drawing, which their cached pictures are made of.
    template <typename Widget> static void paint_literally(const Widget& widget, QPainter& painter) {
        widget._paint(painter);
    }

    // Equaliser
    static double& fade(EQWidget& eq) { return eq._fade; }
    static double& idle_phase(EQWidget& eq) { return eq._idle_phase; }
    static std::deque<EqTrailPoint>& trail(EQWidget& eq) { return eq._trail; }
    static std::array<double, EQWidget::BARS>& heights(EQWidget& eq) { return eq._bh; }
    static const std::array<double, EQWidget::BARS>& countdowns(const EQWidget& eq) { return eq._bnxt; }
    static EqScene scene(const EQWidget& eq) { return eq._scene(); }
    // Fixed targets and countdowns, so that a picture of the running bars is the same every time.
    static void seed(EQWidget& eq) {
        eq._rng.seed(7);
        for (double& target : eq._btgt)
            target = eq._uniform(0.05, 0.9);
        for (double& countdown : eq._bnxt)
            countdown = eq._uniform(0.1, 0.8);
    }

    // Power button
    static void paint_kept(PowerBtn& button, QPainter& painter) {
        button._paint_kept(painter, QPoint(0, 0), button.rect());
    }
    static std::array<double, 3> phases(const PowerBtn& button) {
        return {button._ring_phase, button._pulse, button._spark_phase};
    }

    // Generate button
    static double& charge(GenChargeBtn& button) { return button._charge; }
    static bool holding(const GenChargeBtn& button) { return button._holding; }

    // Title bar buttons and the scan dot
    static double& angle(GearButton& gear) { return gear._angle; }
    static double& angle(NoteButton& note) { return note._angle; }
    static int angle(const ScanIndicator& scan) { return scan._angle; }
    static double& pulse(NoteButton& note) { return note._pulse; }
    static QString status(const ScanIndicator& scan) { return scan._status; }
    static bool spinning(const ScanIndicator& scan) { return scan._active; }

    // A parentless twin in the same state, which paints the control alone over transparent pixels.
    static void copy_state(const NoteButton& from, NoteButton& to) {
        to._hover = from._hover;
        to._angle = from._angle;
        to._pulse = from._pulse;
    }
    static void copy_state(const PowerBtn& from, PowerBtn& to) {
        to._on = from._on;
        to._ring_phase = from._ring_phase;
        to._pulse = from._pulse;
        to._spark_phase = from._spark_phase;
    }

    // Strength meter
    static double& display(StrengthMeter& meter) { return meter._display; }
    static double wobble(const StrengthMeter& meter) { return meter._wobble_decay; }
    static int target(const StrengthMeter& meter) { return meter._val; }
    static void set_display(StrengthMeter& meter, double display, double wobble) {
        meter._display = display;
        meter._wobble_decay = wobble;
        meter._wobble = wobble;
    }

    // Length stepper
    static QPushButton* dec(LengthStepper& stepper) { return stepper._dec; }
    static QPushButton* inc(LengthStepper& stepper) { return stepper._inc; }
    static QLabel* number(LengthStepper& stepper) { return stepper._num; }
    static QTimer& repeat_timer(LengthStepper& stepper) { return *stepper._repeat_timer; }
};

} // namespace ui
