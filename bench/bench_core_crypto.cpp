// What unlocking costs beside its two derivations measured bare (the store should add nothing of
// its own), and sealing and opening a large sealed file.

#include "core/crypto.h"
#include "core/store.h"
#include "core/vault_settings.h"

#include <QTemporaryDir>
#include <argon2.h>
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

namespace {

// Times two raw key derivations, PBKDF2 through OpenSSL and Argon2id through libargon2, then the
// vault's own password check, all on the same password so that the figures can be set side by
// side. The last two benchmarks seal and open one generated JSON text under a fixed key, with no
// derivation involved. Only the password check sets up a home folder.
const QByteArray PASSWORD = "correct horse battery staple";
const QByteArray SALT_TEXT(64, 'a');

void BM_Pbkdf2_260000_OpenSSL(benchmark::State& state) {
    unsigned char out[32];
    for (auto _ : state) {
        const int ok = PKCS5_PBKDF2_HMAC(PASSWORD.constData(), int(PASSWORD.size()),
                                         reinterpret_cast<const unsigned char*>(SALT_TEXT.constData()),
                                         int(SALT_TEXT.size()), 260000, EVP_sha256(), sizeof out, out);
        benchmark::DoNotOptimize(ok);
    }
}

void BM_Argon2id_t3_m64MiB_p4(benchmark::State& state) {
    unsigned char salt[32] = {};
    unsigned char out[32];
    for (auto _ : state) {
        // Argon2 takes its memory cost in KiB, so 64 * 1024 is the 64 MiB of the name; 3 is the
        // number of passes and 4 the number of lanes.
        const int status =
            argon2id_hash_raw(3, 64 * 1024, 4, PASSWORD.constData(), std::size_t(PASSWORD.size()), salt,
                              sizeof salt, out, sizeof out);
        benchmark::DoNotOptimize(status);
    }
}

void BM_VerifyMasterPassword(benchmark::State& state) {
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    // HOME must already point at the temporary folder here, or the password would be set in the
    // real home. This stays ahead of the loop so that it is not timed.
    core::vault::set_master_password(QString::fromUtf8(PASSWORD));
    for (auto _ : state) {
        const auto result = core::vault::verify_master_password(QString::fromUtf8(PASSWORD));
        if (!result.ok)
            state.SkipWithError("the password did not verify");
    }
    core::store::forget_storage_key();
}

// About 1 MiB of entry-list text, as the store writes it.
QByteArray one_mib_of_json() {
    core::Json entries = core::Json::array();
    while (true) {
        const int i = int(entries.size());
        entries.push_back(core::Json{{"site", "accounts.service-" + std::to_string(i) + ".example.com"},
                                     {"username", "firstname.lastname" + std::to_string(i) + "@example.org"},
                                     {"password", "Xk3!vQ9#mZ2@pL7$"},
                                     {"vault_id", "not_stored_yet"},
                                     {"created", 1766260000 + i}});
        // Dumping the whole list to learn its size is costly, so it is done only after entry 1,
        // 257, 513 and so on. The text therefore ends at 1 MiB or somewhat above it.
        if (i % 256 == 0 && core::json::dump_indented(entries, 4, "\n").size() >= 1024 * 1024)
            break;
    }
    return QByteArray::fromStdString(core::json::dump_indented(entries, 4, "\n"));
}

core::crypto::Key bench_key() {
    core::crypto::Key key;
    key.bytes.fill(0x5a);
    return key;
}

void BM_Seal_1MiB(benchmark::State& state) {
    const QByteArray text = one_mib_of_json();
    const core::crypto::Key key = bench_key();
    for (auto _ : state)
        benchmark::DoNotOptimize(core::crypto::seal(key, text, "vault.json"));
    // The rate counts plain-text bytes here and sealed bytes in BM_Open_1MiB.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * text.size());
}

void BM_Open_1MiB(benchmark::State& state) {
    const core::crypto::Key key = bench_key();
    // Sealed once, ahead of the timing, with the same key and name that the loop opens it with.
    const QByteArray sealed = core::crypto::seal(key, one_mib_of_json(), "vault.json");
    for (auto _ : state)
        benchmark::DoNotOptimize(core::crypto::open(key, sealed, "vault.json"));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * sealed.size());
}

} // namespace

BENCHMARK(BM_Pbkdf2_260000_OpenSSL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Argon2id_t3_m64MiB_p4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VerifyMasterPassword)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Seal_1MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open_1MiB)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
