// The vault list at 100, 1,000, 10,000 and 100,000 entries in 10 vaults (the first vault holds
// half of them), in the shown main window with the application style sheet, each figure up to the
// list painted on screen:
//   - one search keystroke that matches every entry;
//   - the grouped rebuild, all vaults collapsed, reading the stores (the read alone beside it);
//   - opening the big vault, to its first painted frame;
//   - the longest frame while scrolling through every entry (search mode);
//   - resident memory idle, with every entry listed, and after the search is cleared.
// Each size gets a fresh data folder written straight through the store, once.

#include "app/resources.h"
#include "core/crypto.h"
#include "core/store.h"
#include "core/vault.h"
#include "cpu_time.h"
#include "resident_memory.h"
#include "support/dashboard_test_access.h"
#include "ui/list/vault_group_header.h"
#include "ui/list/vault_list_view.h"
#include "ui/main_window/dashboard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <memory>
#include <vector>

namespace {

using ui::DashboardTestAccess;

constexpr int VAULTS = 10;

// Notes every paint of the list's viewport.
class PaintWatch : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// One data folder with `entries` entries and its main window, shown and painted.
struct Installation {
    int entries;
    QTemporaryDir home;
    std::unique_ptr<ui::Dashboard> dash;
    PaintWatch watch;

    explicit Installation(int count) : entries(count) {
        qputenv("HOME", home.path().toUtf8());
        core::crypto::Key key;
        const QByteArray random = core::crypto::random_bytes(static_cast<int>(key.bytes.size()));
        std::copy(random.begin(), random.end(), key.bytes.begin());
        core::store::hold_storage_key(key);

        core::vault::Vault vault;
        QStringList ids;
        for (int v = 0; v < VAULTS; ++v)
            ids << core::json::text(core::vault::create_group(QStringLiteral("Vault %1").arg(v)), "id");
        core::Json stored = core::Json::array();
        for (int i = 0; i < count; ++i) {
            // Every site holds an "e"; half the entries go to the first vault.
            const int in_vault = i % 2 == 0 ? 0 : 1 + (i / 2) % (VAULTS - 1);
            stored.push_back(core::Json{{"site", "service-" + std::to_string(i) + ".example.com"},
                                        {"username", "user" + std::to_string(i) + "@example.org"},
                                        {"password", "Pa55word!" + std::to_string(i)},
                                        {"vault_id", core::json::to_utf8(ids.at(in_vault))},
                                        {"created", 1766260000 + i}});
        }
        vault._write(stored);

        dash = std::make_unique<ui::Dashboard>();
        dash->show();
        list().viewport()->installEventFilter(&watch);
        paint();
    }

    ui::list::VaultListView& list() { return *dash->vault_list; }
    QLineEdit& search() { return *DashboardTestAccess::search(*dash); }

    // Runs the event loop until the window has painted the list as it now stands, as Qt paints
    // a changed window: layouts first, then one paint of what changed, handed to the screen.
    void paint() {
        list().viewport()->update();
        watch.painted = false;
        for (int pass = 0; pass < 100 && !watch.painted; ++pass)
            QApplication::processEvents();
    }

    void type(Qt::Key key, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(&search(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(&search(), &release);
    }
    void clear_search() {
        search().clear();
        paint();
    }
    ui::VaultGroupHeader* big_vault_header() {
        for (QWidget* widget : list().shown_widgets())
            if (auto* header = qobject_cast<ui::VaultGroupHeader*>(widget))
                return header;
        return nullptr;
    }
};

std::unique_ptr<Installation> current;

Installation& installation(int entries) {
    if (!current || current->entries != entries) {
        current.reset();
        malloc_trim(0);
        current = std::make_unique<Installation>(entries);
    }
    return *current;
}

double ms_since(const QElapsedTimer& clock) {
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

void press(QWidget* widget) {
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(4, 4), widget->mapToGlobal(QPointF(4, 4)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void BM_search_keystroke_all_match(benchmark::State& state) {
    Installation& inst = installation(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        inst.type(Qt::Key_E, QStringLiteral("e"));
        inst.paint();
        state.PauseTiming();
        if (inst.dash->vault_list->model().count() != inst.entries)
            state.SkipWithError("the search did not match every entry");
        inst.clear_search();
        state.ResumeTiming();
    }
}

void BM_grouped_rebuild(benchmark::State& state) {
    Installation& inst = installation(static_cast<int>(state.range(0)));
    double read_ms = 0.0;
    for (auto _ : state) {
        DashboardTestAccess::refresh(*inst.dash);
        inst.paint();
        state.PauseTiming();
        QElapsedTimer clock;
        clock.start();
        benchmark::DoNotOptimize(inst.dash->vault.load());
        benchmark::DoNotOptimize(core::vault::get_all_groups());
        read_ms += ms_since(clock);
        state.ResumeTiming();
    }
    state.counters["store_read_ms"] = read_ms / static_cast<double>(state.iterations());
}

void BM_expand_big_vault(benchmark::State& state) {
    Installation& inst = installation(static_cast<int>(state.range(0)));
    state.counters["rows"] = inst.entries / 2;
    for (auto _ : state) {
        press(inst.big_vault_header());
        inst.paint();
        state.PauseTiming();
        DashboardTestAccess::refresh(*inst.dash); // every vault collapsed again
        inst.paint();
        state.ResumeTiming();
    }
}

// Every entry listed, the list moved down by three wheel notches a frame to its end; the figure
// is the longest of those frames.
void BM_scroll_longest_frame(benchmark::State& state) {
    Installation& inst = installation(static_cast<int>(state.range(0)));
    inst.type(Qt::Key_E, QStringLiteral("e"));
    inst.paint();
    QScrollBar* bar = inst.list().verticalScrollBar();
    std::vector<double> frames;
    std::vector<double> cpu; // the process's own time in each frame: what a busy machine does not add
    for (auto _ : state) {
        bar->setValue(0);
        inst.paint();
        while (bar->value() < bar->maximum()) {
            QElapsedTimer clock;
            clock.start();
            const double cpu_start = bench::process_cpu_seconds();
            bar->setValue(bar->value() + 9 * bar->singleStep());
            inst.paint();
            frames.push_back(ms_since(clock));
            cpu.push_back((bench::process_cpu_seconds() - cpu_start) * 1e3);
        }
    }
    std::sort(frames.begin(), frames.end());
    std::sort(cpu.begin(), cpu.end());
    state.counters["longest_frame_ms"] = frames.back();
    state.counters["p99_frame_ms"] = frames[frames.size() * 99 / 100];
    state.counters["median_frame_ms"] = frames[frames.size() / 2];
    state.counters["longest_frame_cpu_ms"] = cpu.back();
    state.counters["median_frame_cpu_ms"] = cpu[cpu.size() / 2];
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["live_widgets"] = inst.list().widget_count();
    inst.clear_search();
}

void BM_resident_memory(benchmark::State& state) {
    Installation& inst = installation(static_cast<int>(state.range(0)));
    double idle = 0.0;
    double listed = 0.0;
    double cleared = 0.0;
    for (auto _ : state) {
        inst.clear_search();
        idle = bench::resident_mb();
        inst.type(Qt::Key_E, QStringLiteral("e"));
        inst.paint();
        listed = bench::resident_mb();
        inst.clear_search();
        cleared = bench::resident_mb();
    }
    state.counters["idle_MB"] = idle;
    state.counters["all_listed_MB"] = listed;
    state.counters["cleared_MB"] = cleared;
}

void sizes(benchmark::internal::Benchmark* bench) {
    bench->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
}

// Sizes in turn, so each data folder is made once.
BENCHMARK(BM_resident_memory)->Apply(sizes)->Iterations(1);
BENCHMARK(BM_search_keystroke_all_match)->Apply(sizes);
BENCHMARK(BM_grouped_rebuild)->Apply(sizes);
BENCHMARK(BM_expand_big_vault)->Apply(sizes);
BENCHMARK(BM_scroll_longest_frame)->Apply(sizes)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app::load_styles(app); // as at start-up: every widget is styled through the sheet
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    current.reset();
    core::store::forget_storage_key();
    return 0;
}
