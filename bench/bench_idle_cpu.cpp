// CPU use of an unlocked main window left alone for 10 s, as a percentage of one core, with an
// empty vault and with 1,000 entries. One argument picks one case:
//   bench_idle_cpu --benchmark_filter=BM_IdleCpu/1000
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise; the home folder is a
// temporary one and the update check is turned off, so nothing leaves this machine.
#include "app/resources.h"
#include "core/json.h"
#include "core/vault.h"
#include "cpu_time.h"
#include "ticker.h"
#include "ui/dashboard.h"
#include "ui/update_check.h"
#include "ui/widgets/card_shape.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <cstdio>

using bench::process_cpu_seconds;
using bench::run_events_for;

namespace {

constexpr int IDLE_MS = 10000;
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

// Shows the window, lets it settle, then leaves it alone for IDLE_MS.
struct IdleReading {
    double percent = 0.0; // CPU time as a share of one core
    double seconds = 0.0; // wall time measured
};

IdleReading read_idle(QWidget& window) {
    window.show();
    run_events_for(SETTLE_MS);
    QElapsedTimer wall;
    const double cpu_start = process_cpu_seconds();
    wall.start();
    run_events_for(IDLE_MS);
    const double seconds = static_cast<double>(wall.nsecsElapsed()) / 1e9;
    return {100.0 * (process_cpu_seconds() - cpu_start) / seconds, seconds};
}

void BM_IdleCpu(benchmark::State& state) {
    const int entries = static_cast<int>(state.range(0));
    double percent = 0.0;
    for (auto _ : state) {
        QTemporaryDir home;
        const QByteArray old_home = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        core::vault::set_master_password(QStringLiteral("bench-idle"));
        fill_vault(core::vault::Vault(), entries);
        {
            ui::Dashboard dash;
            const IdleReading reading = read_idle(dash);
            percent = reading.percent;
            state.SetIterationTime(reading.seconds);
        }
        core::vault::forget_storage_key();
        qputenv("HOME", old_home);
    }
    state.counters["cpu_percent"] = percent;
    std::printf("idle CPU with %d entries: %.2f %% of one core\n", entries, percent);
    std::fflush(stdout);
}

BENCHMARK(BM_IdleCpu)->Arg(0)->Arg(1000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The same repaints as the idle main window with nothing painted: a translucent window of the
// same size in which stand-ins of the equaliser (every 14 ms), the power button (20 ms) and the
// notes button (16 ms) repaint, and the card's edge and glow ring is repainted every 40 ms. What
// this costs is Qt's own share of the figure above.
void BM_IdleFloor(benchmark::State& state) {
    double percent = 0.0;
    for (auto _ : state) {
        QWidget window;
        window.setFixedSize(920, 660);
        window.setWindowFlags(Qt::FramelessWindowHint | Qt::Window);
        window.setAttribute(Qt::WA_TranslucentBackground);
        const QRect card(8, 8, 904, 644);
        const QRegion ring = QRegion(window.rect()) - QRegion(card) + ui::card_shape::edge_region(card, 18);
        auto* border = new bench::Ticker(window.size(), 40, false, ring);
        border->setParent(&window);
        const struct {
            QSize size;
            int period_ms;
            QPoint at;
        } controls[] = {{{206, 100}, 14, {37, 96}}, {{64, 64}, 20, {120, 520}}, {{36, 36}, 16, {800, 13}}};
        for (const auto& control : controls) {
            auto* ticker = new bench::Ticker(control.size, control.period_ms, true);
            ticker->setParent(&window);
            ticker->move(control.at);
        }
        const IdleReading reading = read_idle(window);
        percent = reading.percent;
        state.SetIterationTime(reading.seconds);
    }
    state.counters["cpu_percent"] = percent;
    std::printf("idle CPU of the same repaints with nothing painted: %.2f %% of one core\n", percent);
    std::fflush(stdout);
}

BENCHMARK(BM_IdleFloor)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    app::load_styles(application);
    ui::update::set_feed_url(QUrl());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
