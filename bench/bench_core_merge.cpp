// Merging two copies of a 10,000-entry vault that differ in 100 entries (50 edited on one
// computer, 50 added on the other), the storage key held: the merge of the lists alone, and the
// whole merge of a conflict copy in the data folder (open both, merge, seal, write, digest).

#include "core/crypto.h"
#include "core/merge.h"
#include "core/store.h"
#include "core/sync_merge.h"
#include "core/vault.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using core::Json;

constexpr int ENTRIES = 10000;
constexpr int DIFFERING = 100;

Json entry(int i) {
    return Json{{"site", "accounts.service-" + std::to_string(i) + ".example.com"},
                {"username", "firstname.lastname" + std::to_string(i) + "@example.org"},
                {"password", "p@ss-" + std::to_string(i * 7919)},
                {"vault_id", "not_stored_yet"},
                {"created", 1766260000 + i},
                {"id", core::json::to_utf8(QStringLiteral("%1").arg(i, 16, 16, QLatin1Char('0')))}};
}

struct Copies {
    Json ours = Json::array();
    Json theirs = Json::array();
};

// Theirs edited the password of every 200th entry; ours added 50 entries.
const Copies& copies() {
    static const Copies made = [] {
        Copies c;
        for (int i = 0; i < ENTRIES; ++i) {
            c.ours.push_back(entry(i));
            Json edited = entry(i);
            if (i % (2 * ENTRIES / DIFFERING) == 0) {
                edited["password"] = "changed-" + std::to_string(i);
                edited["changed"] = Json{{"password", 1766300000}};
            }
            c.theirs.push_back(std::move(edited));
        }
        for (int i = ENTRIES; i < ENTRIES + DIFFERING / 2; ++i)
            c.ours.push_back(entry(i));
        return c;
    }();
    return made;
}

void BM_merge_entry_lists(benchmark::State& state) {
    const Copies& c = copies();
    for (auto _ : state)
        benchmark::DoNotOptimize(core::merge::merge_entries(c.ours, c.theirs, Json::array()));
}
BENCHMARK(BM_merge_entry_lists)->Unit(benchmark::kMillisecond);

// A home whose vault.json is ours and whose conflict copy is theirs, each sealed.
class Folder {
public:
    Folder() {
        qputenv("HOME", _home.path().toUtf8());
        core::crypto::Key key;
        key.bytes.fill(0x5a);
        core::store::hold_storage_key(key);
        core::vault::Vault().load();
        _ours = core::store::seal_json(core::vault::VAULT_FILE(), copies().ours, 4);
        _theirs = core::store::seal_json(core::vault::VAULT_FILE(), copies().theirs, 4);
    }
    // Puts both copies back as they were before the merge.
    void reset() const {
        core::vault::write_entries_with_digest(copies().ours, _ours);
        QFile copy(
            core::store::data_file(QStringLiteral("vault.sync-conflict-20261221-101500-ABCDEFG.json")));
        if (!copy.open(QIODevice::WriteOnly) || copy.write(_theirs) != _theirs.size())
            std::abort();
    }

private:
    QTemporaryDir _home;
    QByteArray _ours;
    QByteArray _theirs;
};

void BM_merge_conflict_copy(benchmark::State& state) {
    const Folder folder;
    for (auto _ : state) {
        state.PauseTiming();
        folder.reset();
        state.ResumeTiming();
        const core::sync::MergeReport report = core::sync::merge_conflict_copies(false, {});
        if (report.changes.changed != DIFFERING / 2)
            state.SkipWithError("the merge did not find the 50 edits");
    }
}
BENCHMARK(BM_merge_conflict_copy)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
