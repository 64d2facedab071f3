// CPU use of an unlocked main window left alone, as a percentage of one core: shown with an empty
// vault and with 10,000 entries, minimised, and with something moving fast (the power button on),
// each printed beside the floor of one frame clock: stand-ins that only repaint the same places at
// the same rate. Paint-and-flush cycles are counted as the window's update requests.
//   bench_idle_cpu --benchmark_filter=BM_IdleShown/10000
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise; bench/idle_under_x.sh runs
// it under Xvfb with the xcb platform and a window manager, and passes the X server's process id in
// QUILLVANE_XSERVER_PID so that its share is read too. The home folder is a temporary one and the
// update check is turned off, so nothing leaves this machine.
#include "app/resources.h"
#include "app/update_check.h"
#include "core/clock.h"
#include "core/json.h"
#include "core/vault.h"
#include "cpu_time.h"
#include "ticker.h"
#include "ui/kit/frame_clock.h"
#include "ui/kit/rest_watch.h"
#include "ui/main_window/dashboard.h"
#include "ui/widgets/card_shape.h"
#include "ui/widgets/power_btn.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <unistd.h>

using bench::process_cpu_seconds;
using bench::run_events_for;

namespace {

constexpr int IDLE_MS = 8000;
constexpr int SETTLE_MS = 1500;

void fill_vault(const core::vault::Vault& vault, int entries) {
    core::Json list = core::Json::array();
    for (int i = 0; i < entries; ++i) {
        list.push_back({{"site", "site" + std::to_string(i) + ".example.com"},
                        {"username", "user" + std::to_string(i)},
                        {"password", "Pw#" + std::to_string(i * 7919) + "xQ!z"},
                        {"vault_id", core::vault::DEFAULT_VAULT_ID.toStdString()},
                        {"created", 1766260000 + i}});
    }
    vault._write(list);
}

// CPU seconds the X server has used, when its process id is given; -1 otherwise.
double xserver_cpu_seconds() {
    const QByteArray pid = qgetenv("QUILLVANE_XSERVER_PID");
    if (pid.isEmpty())
        return -1;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid)));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = stat.readAll().split(')').last().trimmed().split(' ');
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) /
           static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Counts the window's update requests: each is one paint-and-flush cycle.
struct FlushCounter : QObject {
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::UpdateRequest)
            ++count;
        return false;
    }
    quint64 count = 0;
};

struct IdleReading {
    double percent = 0.0;  // CPU time as a share of one core
    double xserver = -1.0; // the X server's share, when known
    double flushes = 0.0;  // paint-and-flush cycles a second
    double seconds = 0.0;  // wall time measured
};

// Lets the shown window settle, then leaves it alone for IDLE_MS.
IdleReading read_idle(QWidget& window) {
    run_events_for(SETTLE_MS);
    FlushCounter flushes;
    window.installEventFilter(&flushes);
    if (window.windowHandle())
        window.windowHandle()->installEventFilter(&flushes);
    QElapsedTimer wall;
    const double cpu_start = process_cpu_seconds();
    const double x_start = xserver_cpu_seconds();
    wall.start();
    run_events_for(IDLE_MS);
    const double seconds = static_cast<double>(wall.nsecsElapsed()) / 1e9;
    IdleReading reading{100.0 * (process_cpu_seconds() - cpu_start) / seconds, -1.0,
                        static_cast<double>(flushes.count) / seconds, seconds};
    if (x_start >= 0)
        reading.xserver = 100.0 * (xserver_cpu_seconds() - x_start) / seconds;
    return reading;
}

// The same repaints with nothing painted: a translucent window of the main window's size in which
// stand-ins of the equaliser and the notes button repaint, and the card's edge band and glow ring
// is repainted, all from one clock of `period_ms`. What this costs is Qt's own share.
IdleReading floor_of_one_clock(int period_ms) {
    static std::map<int, IdleReading> measured;
    if (auto it = measured.find(period_ms); it != measured.end())
        return it->second;
    QWidget window;
    window.setFixedSize(920, 660);
    window.setWindowFlags(Qt::FramelessWindowHint | Qt::Window);
    window.setAttribute(Qt::WA_TranslucentBackground);
    const QRect card(8, 8, 904, 644);
    const QRegion ring = QRegion(window.rect()) - QRegion(card) + ui::card_shape::edge_region(card, 18);
    auto* border = new bench::Ticker(window.size(), false, ring);
    border->setParent(&window);
    auto* eq = new bench::Ticker(QSize(206, 100), true);
    eq->setParent(&window);
    eq->move(37, 96);
    auto* note = new bench::Ticker(QSize(36, 36), true);
    note->setParent(&window);
    note->move(800, 13);
    bench::tick_together(&window, {border, eq, note}, period_ms);
    window.show();
    return measured[period_ms] = read_idle(window);
}

std::string figures(const IdleReading& r) {
    char text[160];
    if (r.xserver >= 0)
        std::snprintf(text, sizeof text, "%.2f %% of one core, X server %.2f %%, %.1f flushes a second",
                      r.percent, r.xserver, r.flushes);
    else
        std::snprintf(text, sizeof text, "%.2f %% of one core, %.1f flushes a second", r.percent, r.flushes);
    return text;
}

void report(benchmark::State& state, const char* what, const IdleReading& reading, int floor_period_ms) {
    state.counters["cpu_percent"] = reading.percent;
    state.counters["flushes_per_s"] = reading.flushes;
    if (reading.xserver >= 0)
        state.counters["xserver_percent"] = reading.xserver;
    const IdleReading floor = floor_of_one_clock(floor_period_ms);
    state.counters["floor_cpu_percent"] = floor.percent;
    std::printf("%s: %s\n    floor of one clock at %d ms: %s\n", what, figures(reading).c_str(),
                floor_period_ms, figures(floor).c_str());
    std::fflush(stdout);
}

enum class Case { shown, minimised, moving, resting };

// An unlocked main window over a fresh home of `entries` entries, in the given case.
void run_main_window(benchmark::State& state, Case which, int entries) {
    IdleReading reading;
    for (auto _ : state) {
        QTemporaryDir home;
        const QByteArray old_home = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        core::vault::set_master_password(QStringLiteral("bench-idle"));
        fill_vault(core::vault::Vault(), entries);
        {
            ui::Dashboard dash;
            dash.show();
            if (which == Case::minimised) {
                run_events_for(SETTLE_MS);
                dash.showMinimized();
            } else if (which == Case::moving) {
                dash.power->click(); // the equaliser springs, the rings turn, the scan mark spins
            } else if (which == Case::resting) {
                run_events_for(SETTLE_MS);
                const double later = core::clock::now() + ui::RestWatch::REST_AFTER_S + 1;
                core::clock::set_clock([later] { return later; }); // the user has been away
            }
            reading = read_idle(dash);
            state.SetIterationTime(reading.seconds);
        }
        core::clock::reset_clock();
        core::vault::forget_storage_key();
        qputenv("HOME", old_home);
    }
    char what[80];
    std::snprintf(what, sizeof what, "%s, %d entries",
                  which == Case::shown       ? "idle, shown"
                  : which == Case::minimised ? "idle, minimised"
                  : which == Case::resting   ? "idle, resting"
                                             : "power on",
                  entries);
    report(state, what, reading, which == Case::moving ? ui::FrameClock::FAST_MS : ui::FrameClock::SLOW_MS);
}

void BM_IdleShown(benchmark::State& state) {
    run_main_window(state, Case::shown, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_IdleShown)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

void BM_IdleMinimised(benchmark::State& state) {
    run_main_window(state, Case::minimised, 0);
}
BENCHMARK(BM_IdleMinimised)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_IdleResting(benchmark::State& state) {
    run_main_window(state, Case::resting, 1000);
}
BENCHMARK(BM_IdleResting)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_PowerOn(benchmark::State& state) {
    run_main_window(state, Case::moving, 0);
}
BENCHMARK(BM_PowerOn)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    app::load_styles(application);
    app::update::set_feed_url(QUrl());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
