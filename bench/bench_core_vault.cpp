// The entry store's cost per operation at 100, 1,000 and 10,000 entries, beside the floor:
// reading, opening, sealing and safely writing the same sealed bytes with no JSON work at all.

#include "core/crypto.h"
#include "core/store.h"
#include "core/vault.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <random>

namespace {

using core::Json;

// Times a save, a load and an integrity check on prepared stores of several sizes, together with a
// floor that does the file and crypto work alone. Store::of builds the store of a size on first
// use, keeps it for the rest of the run and makes it the current one through HOME and the held
// storage key. RatioReporter gathers the times by benchmark function name and size, then divides
// each by the floor of the same size. Those function names are therefore also lookup keys: a
// renamed benchmark must be renamed in the reporter too.
core::Json make_entries(int count) {
    // The fixed seed gives the same passwords on each run, so runs can be compared.
    std::mt19937 random(42);
    // The set includes the double quote and the backslash, which JSON must escape, so the
    // passwords exercise that path as well.
    const std::string printable =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
    std::uniform_int_distribution<std::size_t> pick(0, printable.size() - 1);
    const char* vaults[] = {"not_stored_yet", "3f9c2a7be41d0c55", "a01b2c3d4e5f6789", "77e0aa12bc34de56"};
    Json entries = Json::array();
    for (int i = 0; i < count; ++i) {
        std::string password;
        for (int c = 0; c < 16; ++c)
            password += printable[pick(random)];
        // The id is the index as 16 hex digits padded with zeros: entry 255 gets 00000000000000ff.
        Json entry{{"site", "accounts.service-" + std::to_string(i) + ".example.com"},
                   {"username", "firstname.lastname" + std::to_string(i) + "@example.org"},
                   {"password", password},
                   {"vault_id", vaults[i % 4]},
                   {"created", 1766260000 + i},
                   {"id", core::json::to_utf8(QStringLiteral("%1").arg(i, 16, 16, QLatin1Char('0')))}};
        // One entry in ten has had its password changed since it was saved.
        if (i % 10 == 0)
            entry["changed"] = Json{{"password", 1766270000 + i}};
        entries.push_back(std::move(entry));
    }
    return entries;
}

// One installation of `count` entries in its own home, with a full activity trail, as a
// long-used store would be. enter() points HOME at it and puts the entry file back as it was.
class Store {
public:
    explicit Store(int count) {
        // Must come first: the writes below need HOME and the storage key in place.
        enter_home();
        // The salt is the same text that enter_home() passes along with the key; change the two
        // together.
        core::vault::_save_config(Json{{"password_hash", std::string(64, 'a')},
                                       {"salt", std::string(64, 'b')},
                                       {"failed_attempts", 0},
                                       {"lockout_until", 0}});
        const core::vault::Vault vault;
        vault._write(make_entries(count));
        Json trail = Json::array();
        for (int i = 0; i < core::vault::MAX_AUDIT; ++i)
            trail.push_back(Json{{"action", "SAVE"},
                                 {"detail", "site.example.com \u2192 vault:not_stored_yet"},
                                 {"ts", 1766260000 + i}});
        core::store::write_json_file(core::vault::AUDIT_FILE(), trail, 2);
        // Kept as raw file bytes, so putting them back needs no sealing. The activity trail is not
        // kept, and enter() leaves it as it finds it.
        sealed_ = core::store::read_file(core::vault::VAULT_FILE());
        config_ = core::store::read_file(core::vault::CONFIG_FILE());
    }

    void enter() {
        enter_home();
        put_back(core::vault::VAULT_FILE(), sealed_);
        put_back(core::vault::CONFIG_FILE(), config_);
    }

    static Store& of(int count) {
        // The library may call a benchmark function several times while it settles on an iteration
        // count; the static map saves building the store again each time.
        static std::map<int, std::unique_ptr<Store>> stores;
        auto& store = stores[count];
        if (!store)
            store = std::make_unique<Store>(count);
        // Needed for a store built earlier too, because another size may have been entered since
        // and its files may have been changed.
        store->enter();
        return *store;
    }

private:
    void enter_home() {
        // The environment is shared by the whole process, so only one store can be current at a
        // time.
        qputenv("HOME", home_.path().toUtf8());
        core::store::hold_storage_key(key(), QString(64, QLatin1Char('b')));
    }
    static void put_back(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            std::abort();
    }
    static core::crypto::Key key() {
        core::crypto::Key key;
        key.bytes.fill(0x42);
        return key;
    }

    QTemporaryDir home_;
    QByteArray sealed_;
    QByteArray config_;
};

void floor_no_json(benchmark::State& state) {
    Store::of(static_cast<int>(state.range(0)));
    // Asked for after Store::of(), which has pointed HOME at the right store.
    const QString path = core::vault::VAULT_FILE();
    for (auto _ : state) {
        const QByteArray text =
            core::crypto::open(core::store::storage_key(), core::store::read_file(path), "vault.json");
        // Writes back the same text it read, so the file needs no reset between rounds.
        core::store::write_file(path, core::crypto::seal(core::store::storage_key(), text, "vault.json"));
    }
}

void save_entry(benchmark::State& state) {
    Store& store = Store::of(static_cast<int>(state.range(0)));
    const core::vault::Vault vault;
    for (auto _ : state) {
        // No generated entry has this site, as theirs are all numbered. Without the reset below,
        // 50 rounds on the store of 100 would end near 150 entries.
        vault.save_entry("accounts.new-service.example.com", "someone@example.org", "Xk3#pQ9!mZ2&vL7@");
        state.PauseTiming(); // keep the store at its size
        store.enter();
        state.ResumeTiming();
    }
}

void load(benchmark::State& state) {
    Store::of(static_cast<int>(state.range(0)));
    const core::vault::Vault vault;
    for (auto _ : state)
        benchmark::DoNotOptimize(vault.load());
}

void check_integrity(benchmark::State& state) {
    Store::of(static_cast<int>(state.range(0)));
    for (auto _ : state)
        if (!core::vault::check_integrity())
            state.SkipWithError("integrity check failed");
}

// Begins with Arg so that it can follow "->". The shared millisecond unit matters: the reporter
// prints and divides the times as they come.
#define STORE_SIZES Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
BENCHMARK(floor_no_json)->STORE_SIZES;
BENCHMARK(save_entry)->STORE_SIZES;
BENCHMARK(load)->STORE_SIZES;
BENCHMARK(check_integrity)->STORE_SIZES;

// The console table, then the ratio of each operation to the floor of the same store size.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With repetitions, the median arrives after the single runs and replaces them; the
            // other aggregates are skipped.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred || (run.run_type == Run::RT_Aggregate && !median))
                continue;
            // The run floor_no_json/1000 is stored under "floor_no_json" and 1000. A benchmark
            // registered without an Arg would have no number here, and std::stoi would throw.
            times_[run.run_name.function_name][std::stoi(run.run_name.args)] = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-8s %10s %24s %24s %24s\n", "entries", "floor ms", "save_entry ms (x floor)",
                    "load ms (x floor)", "check_integrity ms (x floor)");
        // Rows follow the sizes the floor was run at, smallest first; if a filter leaves the floor
        // out, there are no rows.
        for (const auto& [count, floor_ms] : times_["floor_no_json"]) {
            std::printf("%-8d %10.3f", count, floor_ms);
            for (const char* operation : {"save_entry", "load", "check_integrity"}) {
                // An operation that was filtered out or failed has no stored time, so the lookup
                // adds a zero and the row shows 0.000. A save of 12 ms over a floor of 4 ms shows
                // x 3.00.
                const double ms = times_[operation][count];
                std::printf(" %14.3f (x%6.2f)", ms, ms / floor_ms);
            }
            std::printf("\n");
        }
        // The targets are only printed for the reader; nothing compares the times with them.
        std::printf("targets: save_entry < 8 ms at 1,000 and < 60 ms at 10,000; load < 25 ms at 10,000\n");
    }

private:
    std::map<std::string, std::map<int, double>> times_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // BENCHMARK_MAIN() would use the library's own reporter, so main is written out to pass this
    // one.
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
