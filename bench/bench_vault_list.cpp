// The vault list's rebuild at 1,000 entries in 10 vaults: grouped (all vaults collapsed) and a
// search that matches 200 entries. Each iteration also deletes the list it replaced, and the
// "_shown" variants run the event loop until the new list is laid out and painted. The
// application style sheet is applied as at start-up.

#include "app/resources.h"
#include "core/crypto.h"
#include "core/store.h"
#include "core/vault.h"
#include "ui/dashboard.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace ui {

class DashboardTestAccess {
public:
    static void refresh(Dashboard& d) { d._refresh_vault(); }
    static QLineEdit* search(Dashboard& d) { return d._search; }
};

} // namespace ui

namespace {

constexpr int ENTRIES = 1000;
constexpr int VAULTS = 10;
constexpr int MATCHING = 200;

// One installation with the entries, and its main window, shown offscreen.
struct Installation {
    QTemporaryDir home;
    std::unique_ptr<ui::Dashboard> dash;

    Installation() {
        qputenv("HOME", home.path().toUtf8());
        core::crypto::Key key;
        const QByteArray random = core::crypto::random_bytes(static_cast<int>(key.bytes.size()));
        std::copy(random.begin(), random.end(), key.bytes.begin());
        core::store::hold_storage_key(key);

        core::vault::Vault vault;
        QStringList ids;
        for (int v = 0; v < VAULTS; ++v)
            ids << core::json::text(core::vault::create_group(QStringLiteral("Vault %1").arg(v)), "id");
        core::Json entries = core::Json::array();
        for (int i = 0; i < ENTRIES; ++i) {
            // Every fifth entry carries the searched word, spread over all vaults.
            const std::string site =
                (i % (ENTRIES / MATCHING) == 0 ? "match-" : "service-") + std::to_string(i);
            entries.push_back(core::Json{{"site", site + ".example.com"},
                                         {"username", "user" + std::to_string(i) + "@example.org"},
                                         {"password", "Pa55word!" + std::to_string(i)},
                                         {"vault_id", core::json::to_utf8(ids.at(i % VAULTS))},
                                         {"created", 1766260000 + i}});
        }
        vault._write(entries);

        dash = std::make_unique<ui::Dashboard>();
        dash->show();
        QApplication::processEvents();
    }
};

Installation& installation() {
    static Installation one;
    return one;
}

void run(benchmark::State& state, const QString& query, bool until_shown) {
    ui::Dashboard& dash = *installation().dash;
    {
        const QSignalBlocker quiet(ui::DashboardTestAccess::search(dash));
        ui::DashboardTestAccess::search(dash)->setText(query);
    }
    ui::DashboardTestAccess::refresh(dash);
    QApplication::processEvents();
    for (auto _ : state) {
        ui::DashboardTestAccess::refresh(dash);
        if (until_shown)
            QApplication::processEvents();
        else
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QApplication::processEvents();
}

void BM_refresh_grouped(benchmark::State& state) {
    run(state, QString(), false);
}
void BM_refresh_grouped_shown(benchmark::State& state) {
    run(state, QString(), true);
}
void BM_refresh_search_200(benchmark::State& state) {
    run(state, QStringLiteral("match"), false);
}
void BM_refresh_search_200_shown(benchmark::State& state) {
    run(state, QStringLiteral("match"), true);
}

BENCHMARK(BM_refresh_grouped)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_refresh_grouped_shown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_refresh_search_200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_refresh_search_200_shown)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app::load_styles(app); // as at start-up: every widget is styled through the sheet
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    installation().dash.reset();
    core::store::forget_storage_key();
    return 0;
}
