// Import of another program's export (a Bitwarden CSV with folders) of 1,000 and 10,000 logins
// into an empty store, the key already held: the plan (read, map, compare) and its write.

#include "core/crypto.h"
#include "core/formats/import_plan.h"
#include "core/store.h"
#include "core/vault.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

// Builds the CSV text once per benchmark, then imports it again in each round into a new temporary
// home with a fixed storage key. Creating that home and writing the file happen while the timer is
// paused. A round counts as good only when the import reports exactly as many added logins as the
// CSV has rows.
QByteArray bitwarden_csv(int count) {
    QByteArray text =
        "folder,favorite,type,name,notes,fields,reprompt,login_uri,login_username,login_password,"
        "login_totp\r\n";
    // Each row makes the reader handle quoting: the note holds a comma and the password a doubled
    // quote. Row 23 gives "Folder 3", service-23 and the password Xk3#p"Q9!23.
    for (int i = 0; i < count; ++i)
        text +=
            QStringLiteral("Folder %1,,login,service-%2.example.com,\"a note, with a comma\",,0,"
                           "https://service-%2.example.com/login,user%2@example.org,\"Xk3#p\"\"Q9!%2\",\r\n")
                .arg(i % 20)
                .arg(i)
                .toUtf8();
    return text;
}

class Home {
public:
    Home() {
        qputenv("HOME", _home.path().toUtf8());
        core::crypto::Key key;
        key.bytes.fill(0x42);
        // HOME is set first so that the data folder is made inside the temporary home.
        core::store::ensure_data_dir();
        core::store::hold_storage_key(key);
    }
    QString file(const QByteArray& bytes) const {
        const QString path = _home.path() + QStringLiteral("/import.csv");
        QFile file(path);
        // A short write also stops the program, since timing a cut-off file would mean nothing.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            std::abort();
        return path;
    }

private:
    QTemporaryDir _home;
};

void plan_and_apply(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const QByteArray bytes = bitwarden_csv(count);
    for (auto _ : state) {
        state.PauseTiming(); // each round starts from an empty store
        Home home;
        const QString path = home.file(bytes);
        state.ResumeTiming();
        const auto written = core::formats::apply_import(core::formats::plan_import(path));
        if (!written || written->logins_added != count)
            state.SkipWithError("the import did not add every login");
    }
}

} // namespace

BENCHMARK(plan_and_apply)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
