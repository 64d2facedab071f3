// Pictures of the animated controls of the generator panel and the title bar in each of their
// states, at the sizes the main window gives them, over the colour they sit on there. Small
// controls are enlarged with whole-pixel blocks so every painted pixel stays visible.
//   shot_controls_small <folder>   writes <folder>/controls/<control>_<state>.png
#include "app/resources.h"
#include "support/widget_test_access.h"
#include "ui/widgets/copy_flash_overlay.h"
#include "ui/widgets/gear_button.h"
#include "ui/widgets/gen_charge_btn.h"
#include "ui/widgets/length_stepper.h"
#include "ui/widgets/note_button.h"
#include "ui/widgets/power_btn.h"
#include "ui/widgets/scan_indicator.h"
#include "ui/widgets/strength_meter.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>

using ui::WidgetTestAccess;

namespace {

const QColor card(0x06, 0x04, 0x10);      // main card, behind the title bar
const QColor panel(0x0a, 0x07, 0x1b);     // left and right panels
const QColor ctrl_card(0x0b, 0x08, 0x1f); // control card of the generator panel

// Saves the pictures and remembers whether one failed. The functions below share a single Shots by
// reference, so a failed picture does not stop the later ones and main still learns of it at the
// end.
class Shots {
public:
    explicit Shots(const QString& folder) : dir_(QDir(folder).filePath(QStringLiteral("controls"))) {
        QDir().mkpath(dir_);
    }

    // The widget is rendered without its window background, so the given colour shows through
    // wherever it paints nothing. The painter must end before the image is replaced by its
    // enlarged copy or written out.
    void save(QWidget& widget, const QString& name, const QColor& background, int scale) {
        QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(background);
        QPainter painter(&image);
        widget.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        painter.end();
        // Fast transformation repeats pixels without blending: at scale 6, the 18 pixel scan
        // indicator becomes 108 pixels wide, with each pixel a 6 x 6 block.
        if (scale > 1)
            image = image.scaled(image.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        const QString path = QDir(dir_).filePath(name + QStringLiteral(".png"));
        if (!image.save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            failed_ = true;
            return;
        }
        std::printf("%s\n", qPrintable(path));
    }

    bool failed() const { return failed_; }

private:
    QString dir_;
    bool failed_ = false;
};

// One indicator is used throughout, and a change of status leaves its angle alone, so at 8 degrees
// a tick the three arcs stand at 40, 80 and 120 degrees.
void scan_indicator(Shots& shots) {
    ui::ScanIndicator scan;
    shots.save(scan, QStringLiteral("scan_indicator_idle"), card, 6);
    scan.set_scanning(true);
    for (const char* status : {"scanning", "ok", "warn"}) {
        scan.set_status(QString::fromLatin1(status));
        WidgetTestAccess::tick(scan, 5); // the arc turned on by 40 degrees each time
        shots.save(scan, QStringLiteral("scan_indicator_%1").arg(QLatin1String(status)), card, 6);
    }
}

// Ticks called by hand turn a gear whether or not it is hovered. That is how the resting gear
// reaches 15 degrees and keeps its idle colour; its upright picture has to be saved before that.
void gear_button(Shots& shots) {
    ui::GearButton resting;
    shots.save(resting, QStringLiteral("gear_button_idle"), card, 4);
    ui::GearButton hovered;
    WidgetTestAccess::hover(hovered) = true;
    WidgetTestAccess::tick(hovered, 5); // 15 degrees into a turn
    shots.save(hovered, QStringLiteral("gear_button_hover"), card, 4);
    WidgetTestAccess::tick(resting, 5); // left in mid-turn: rests at that angle in the idle colour
    shots.save(resting, QStringLiteral("gear_button_idle_turned"), card, 4);
}

// The pulse is set to the top and then the bottom of its sine, where the glow is strongest and
// weakest. The hover picture comes last because its ticks change the tilt: 8 x 1.5 = 12 degrees.
void note_button(Shots& shots) {
    ui::NoteButton note;
    WidgetTestAccess::pulse(note) = std::numbers::pi / 2;
    shots.save(note, QStringLiteral("note_button_idle_glow_high"), card, 4);
    WidgetTestAccess::pulse(note) = 3 * std::numbers::pi / 2;
    shots.save(note, QStringLiteral("note_button_idle_glow_low"), card, 4);
    WidgetTestAccess::hover(note) = true;
    WidgetTestAccess::tick(note, 8); // full tilt of 12 degrees
    shots.save(note, QStringLiteral("note_button_hover"), card, 4);
}

void power_btn(Shots& shots) {
    // A new button for each size, so the "off" picture is taken before any toggle or tick.
    for (const int side : {64, 72}) {
        ui::PowerBtn button;
        button.setFixedSize(side, side);
        shots.save(button, QStringLiteral("power_btn_off_%1").arg(side), panel, 3);
        button.toggle();
        WidgetTestAccess::tick(button, 45); // the aura near its widest
        shots.save(button, QStringLiteral("power_btn_on_%1").arg(side), panel, 3);
    }
}

void gen_charge_btn(Shots& shots) {
    ui::GenChargeBtn button;
    button.setFixedWidth(596);
    // Only the first pair names its type; the list takes its element type from it and the bare
    // braces follow. The charge is written directly, so no ticks are needed between pictures.
    for (const auto& [charge, state] : {std::pair{0.0, "rest"}, {0.4, "charging"}, {1.0, "full"}}) {
        WidgetTestAccess::charge(button) = charge;
        shots.save(button, QStringLiteral("gen_charge_btn_%1").arg(QLatin1String(state)), panel, 1);
    }
}

// A burst drawn from the same ranges as the overlay's own, from a fixed seed so the pictures do
// not change from one run to the next.
QList<ui::FlashParticle> fixed_burst(int width, int height) {
    // Each statement below makes at most one draw, which fixes their order. Adding, removing or
    // moving a draw changes the particles that follow and so the saved pictures.
    std::mt19937 rng(7);
    const auto uniform = [&rng](double lo, double hi) {
        return std::uniform_real_distribution<>(lo, hi)(rng);
    };
    constexpr int hues[] = {270, 280, 290, 260, 300};
    QList<ui::FlashParticle> burst;
    for (int i = 0; i < 28; ++i) {
        const double angle = uniform(0, 2 * std::numbers::pi);
        const double speed = uniform(1.2, 4.5);
        ui::FlashParticle p;
        p.x = width / 2.0 + uniform(-60, 60);
        p.y = height / 2.0 + uniform(-8, 8);
        p.vx = std::cos(angle) * speed;
        // The extra term lifts the burst, as y grows downwards: at angle 0 with speed 3 and a draw
        // of 1, the particle starts with vx 3 and vy -1.
        p.vy = std::sin(angle) * speed - uniform(0.5, 2.0);
        p.r = uniform(2.5, 5.5);
        p.a = 1.0;
        // The bounds are indices into the five hues, both ends included, and have to change with
        // that list.
        p.hue = hues[std::uniform_int_distribution<>(0, 4)(rng)];
        burst.append(p);
    }
    return burst;
}

void copy_flash_overlay(Shots& shots) {
    QLineEdit field;
    field.setObjectName(QStringLiteral("outputField"));
    field.setReadOnly(true);
    field.setFixedSize(564, 40);
    field.setText(QStringLiteral("k7#Qm2!vR9x@Lp4Tz8&W"));
    // Declared after the field, its parent, so it is destroyed first; the other way round the
    // field would delete a child that lives on the stack.
    ui::CopyFlashOverlay overlay(&field);
    overlay.setGeometry(field.rect());
    overlay.launch(fixed_burst(field.width(), field.height()));
    int done = 0;
    // These are totals since launch, so only the difference is run each time: 1, 7 and 12 ticks.
    for (const int tick : {1, 8, 20}) {
        WidgetTestAccess::tick(overlay, tick - done);
        done = tick;
        // Padded to two digits, giving 01, 08 and 20, so the files sort in time order.
        shots.save(field, QStringLiteral("copy_flash_overlay_tick_%1").arg(tick, 2, 10, QLatin1Char('0')),
                   panel, 1);
    }
}

void strength_meter(Shots& shots) {
    for (const auto& [score, state] : {std::pair{0, "empty"}, {20, "weak"}, {50, "fair"}, {85, "strong"}}) {
        ui::StrengthMeter meter(5);
        meter.setFixedWidth(184);
        meter.set_value(score);
        // More than enough to come to rest: the ripple lasts 25 ticks, and the bar needs 32 to get
        // from 0 to 80.
        WidgetTestAccess::tick(meter, 100);
        shots.save(meter, QStringLiteral("strength_meter_%1").arg(QLatin1String(state)), ctrl_card, 3);
    }
    ui::StrengthMeter meter(5);
    meter.setFixedWidth(184);
    meter.set_value(60);
    // Settles at 60 first, so the next change starts from a bar at rest and its ripple is the only
    // one. Four ticks at 0.04 each then leave 1 - 0.16 = 0.84.
    WidgetTestAccess::tick(meter, 100);
    meter.set_value(75);
    WidgetTestAccess::tick(meter, 4); // the ripple at 0.84 of its strength
    shots.save(meter, QStringLiteral("strength_meter_rippling"), ctrl_card, 3);
}

void length_stepper(Shots& shots) {
    // The default length, then the lower and upper limits.
    for (const int value : {16, 8, 64}) {
        ui::LengthStepper stepper(value);
        stepper.adjustSize();
        shots.save(stepper, QStringLiteral("length_stepper_%1").arg(value), ctrl_card, 2);
    }
    ui::LengthStepper stepper;
    stepper.adjustSize();
    // There is no real pointer over the button, so the attribute that underMouse() reads is set by
    // hand.
    WidgetTestAccess::inc(stepper)->setAttribute(Qt::WA_UnderMouse); // "›" under the pointer
    WidgetTestAccess::inc(stepper)->setAttribute(Qt::WA_Hover);
    // This changes only the look: setDown emits no pressed signal, so the stepper still shows 16.
    WidgetTestAccess::dec(stepper)->setDown(true); // "‹" held down
    shots.save(stepper, QStringLiteral("length_stepper_hover_and_held"), ctrl_card, 2);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    QApplication application(argc, argv);
    // A fixed style keeps the pictures independent of the desktop they are made on. Style and
    // style sheet are both in place before the first widget is built.
    QApplication::setStyle(QStringLiteral("Fusion"));
    app::load_styles(application);
    Shots shots(QString::fromLocal8Bit(argv[1]));
    scan_indicator(shots);
    gear_button(shots);
    note_button(shots);
    power_btn(shots);
    gen_charge_btn(shots);
    copy_flash_overlay(shots);
    strength_meter(shots);
    length_stepper(shots);
    // A single failed save is enough for exit code 1, though the remaining pictures have been
    // attempted.
    return shots.failed() ? 1 : 0;
}
