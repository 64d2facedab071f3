// Locking and unlocking many times must not pile up windows: resident memory after 50 lock and
// unlock cycles, and the idle CPU of the unlocked window before and after them.
#include "app/session.h"
#include "app/update_check.h"
#include "core/clock.h"
#include "core/vault_settings.h"
#include "cpu_time.h"
#include "resident_memory.h"
#include "support/dashboard_test_access.h"
#include "ui/login/login.h"
#include "ui/main_window/dashboard.h"
#include "unlock_wait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <functional>
#include <unistd.h>

namespace {

const QString MASTER = QStringLiteral("bench master password");
constexpr int CYCLES = 50;
constexpr int WARM_UP_CYCLES = 3;
constexpr int IDLE_MS = 3000;
constexpr double MAX_GROWTH_MB = 5.0;

double now_offset = 0.0; // seconds the clock has been moved on, so each lock is due at once

// Runs the event loop for `ms`, after `action` has run inside it, as a click or a tick would.
void run_loop(int ms, const std::function<void()>& action = {}) {
    QEventLoop loop;
    if (action)
        QTimer::singleShot(0, &loop, action);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Percent of one core the process uses while the unlocked window sits untouched.
double idle_cpu_percent() {
    run_loop(500); // the fade-in is over
    const double cpu = bench::process_cpu_seconds();
    QElapsedTimer wall;
    wall.start();
    run_loop(IDLE_MS);
    return 100.0 * (bench::process_cpu_seconds() - cpu) / (static_cast<double>(wall.elapsed()) / 1000.0);
}

template <typename Window> QList<Window*> windows() {
    QList<Window*> found;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<Window*>(widget))
            found.append(window);
    return found;
}

ui::Dashboard* unlock(app::Session& session) {
    ui::LoginWindow* login = session.login_window();
    if (!login)
        return nullptr;
    login->pwd->setText(MASTER);
    bench::click_and_wait_for_unlock(*login);
    run_loop(50);
    return session.main_window();
}

// The idle lock as it comes: the clock moved past the idle time, then one tick.
void lock(ui::Dashboard* dash) {
    now_offset += 120.0;
    run_loop(150, [dash] { ui::DashboardTestAccess::idle_tick(*dash); }); // the closed window goes meanwhile
}

// One lock and the unlock after it; the main window then open.
ui::Dashboard* cycle(app::Session& session, ui::Dashboard* dash) {
    lock(dash);
    return unlock(session);
}

void BM_LockCycles(benchmark::State& state) {
    for (auto _ : state) {
        app::Session session;
        session.start();
        ui::Dashboard* dash = unlock(session);
        const double rss_first = bench::resident_mb();
        // Qt's caches (pixmaps, glyphs, style) fill once, the first time a window has been shown
        // for a while, and stay at their size; they are not what a lock leaves behind.
        for (int i = 0; i < WARM_UP_CYCLES && dash; ++i)
            dash = cycle(session, dash);
        idle_cpu_percent();
        for (int i = 0; i < WARM_UP_CYCLES && dash; ++i)
            dash = cycle(session, dash);
        if (!dash) {
            state.SkipWithError("the main window did not open");
            return;
        }
        const double idle_before = idle_cpu_percent();
        const double rss_before = bench::resident_mb();

        QElapsedTimer cycles;
        cycles.start();
        for (int i = 0; i < CYCLES && dash; ++i)
            dash = cycle(session, dash);
        const double cycle_ms = static_cast<double>(cycles.elapsed()) / CYCLES;
        if (!dash) {
            state.SkipWithError("a main window did not open");
            return;
        }
        const double idle_after = idle_cpu_percent();
        const double growth = bench::resident_mb() - rss_before;

        state.counters["rss_growth_MB"] = growth;
        state.counters["rss_warm_up_MB"] = rss_before - rss_first;
        state.counters["idle_cpu_before_pct"] = idle_before;
        state.counters["idle_cpu_after_pct"] = idle_after;
        state.counters["cycle_ms"] = cycle_ms;
        state.counters["main_windows_alive"] = static_cast<double>(windows<ui::Dashboard>().size());
        state.counters["login_windows_alive"] = static_cast<double>(windows<ui::LoginWindow>().size());
        if (growth >= MAX_GROWTH_MB)
            state.SkipWithError("resident memory grew by 5 MB or more over the lock cycles");
        else if (idle_after > std::max(idle_before * 1.5, idle_before + 1.0))
            state.SkipWithError("idle CPU after the lock cycles is above what it was before");
    }
}
BENCHMARK(BM_LockCycles)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home; // never the user's own store
    qputenv("HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    app::update::set_feed_url(QUrl()); // no request leaves this machine
    core::clock::set_clock([] { return static_cast<double>(std::time(nullptr)) + now_offset; });
    core::vault::set_master_password(MASTER);
    core::vault::set_auto_lock_minutes(1);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
