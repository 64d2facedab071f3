#pragma once

// The store-file property, shared by fuzz_store_files and the test that replays its findings:
// hostile bytes put in place of one file of the data folder, then read by that file's reader.
// The reader either refuses with StoreError or gives a value that, written back by the store,
// reads back the same. Aborts (a crash the fuzzer records) when that does not hold.
//
// The first byte of an input picks the file (its value modulo 8, in the order of store_files())
// and, for a sealed file, whether the rest is put there as it is (bit 3 set: a hostile container
// or a plain file of an earlier version) or sealed under fixed_key() so the JSON behind the seal
// is reached.

#include "support/fuzz_checks.h"

#include "core/audit.h"
#include "core/deletions.h"
#include "core/notes.h"

#include <array>

namespace fuzz_checks {

// A temporary home with fixed_key() held, bound to a data folder with no config.json.
struct StoreHome {
    QTemporaryDir dir;
    StoreHome() {
        qputenv("HOME", dir.path().toUtf8());
        core::store::hold_storage_key(fixed_key());
    }
};

// One store file: its reader, and a write through the store of what the reader gave, returning
// what the reader must give afterwards.
struct StoreFile {
    const char* name;
    bool sealed;
    core::Json (*read)();
    core::Json (*write_back)(const core::Json& read);
};

// The activity log's writer appends a record and keeps the newest MAX_ENTRIES: a read afterwards
// gives the new record, then what was read before.
inline core::Json log_and_expect(const core::Json& before) {
    core::audit::log(QStringLiteral("fuzz"), QStringLiteral("read-back"));
    const core::Json after = core::audit::load();
    if (after.empty() || after.front().value("action", "") != "fuzz")
        std::abort();
    core::Json expected = core::Json::array({after.front()});
    for (const auto& record : before)
        if (expected.size() < static_cast<std::size_t>(core::audit::MAX_ENTRIES))
            expected.push_back(record);
    return expected;
}

inline const std::array<StoreFile, 8>& store_files() {
    using core::Json;
    static const std::array<StoreFile, 8> files{{
        {"config.json", false, core::vault::_load_config,
         [](const Json& v) { return core::vault::_save_config(v), v; }},
        {"vaultgroups.json", false, core::vault::_load_groups,
         [](const Json& v) { return core::vault::_save_groups(v), v; }},
        {"audit.json", false, core::vault::_load_audit,
         [](const Json& v) { return core::store::write_json_file(core::vault::AUDIT_FILE(), v, 2), v; }},
        {"audit.jsonl", false, core::audit::load, log_and_expect},
        {"history.json", true, core::vault::load_history,
         [](const Json& v) { return core::store::write_sealed(core::vault::HISTORY_FILE(), v, 4), v; }},
        {"notes.json", true, core::notes::_load, [](const Json& v) { return core::notes::_save(v), v; }},
        // Recording no deletion rewrites the records as they were read.
        {"deleted.json", true, core::deletions::load,
         [](const Json& v) { return core::deletions::record(core::deletions::Kind::entry, {}), v; }},
        {"vault.json", true, [] { return core::vault::Vault().load(); },
         [](const Json& v) { return core::vault::Vault()._write(v), v; }},
    }};
    return files;
}

inline void store_file(const QByteArray& input) {
    if (input.isEmpty())
        return;
    const auto pick = static_cast<unsigned char>(input[0]);
    const StoreFile& file = store_files()[pick % store_files().size()];
    const QString name = QString::fromLatin1(file.name);
    QByteArray bytes = input.mid(1);
    if (file.sealed && (pick & 8) == 0)
        bytes = core::store::seal_text(fixed_key(), bytes, name);

    QDir(core::store::data_dir()).removeRecursively(); // each input starts from a fresh folder
    core::store::ensure_data_dir();
    QFile out(core::store::data_file(name));
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        std::abort();
    out.close();

    core::Json before;
    try {
        before = file.read();
    } catch (const core::StoreError&) {
        return;
    }
    const core::Json expected = file.write_back(before);
    if (core::json::dump_canonical(file.read()) != core::json::dump_canonical(expected))
        std::abort();
}

} // namespace fuzz_checks
