#pragma once

// The properties the fuzz targets check, shared with the test that replays their findings.
// Each check aborts (a crash the fuzzer records) when a property does not hold.

#include "core/crypto.h"
#include "core/formats/import_reader.h"
#include "core/json.h"
#include "core/store.h"
#include "core/vault.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

namespace fuzz_checks {

// A parse either fails with StoreError or gives a value whose written forms read back the same.
inline void json_reader(const QByteArray& text) {
    core::Json value;
    try {
        value = core::json::parse(text);
    } catch (const core::StoreError&) {
        return;
    }
    for (const std::string& written : {core::json::dump_indented(value, 4), core::json::dump_oneline(value),
                                       core::json::dump_canonical(value)}) {
        const core::Json again = core::json::parse(QByteArray::fromStdString(written));
        if (core::json::dump_canonical(again) != core::json::dump_canonical(value))
            std::abort();
    }
}

// A foreign export either fails with StoreError or gives texts the store's writer takes as they are.
inline void foreign_import(const QByteArray& bytes) {
    core::formats::ForeignFile file;
    try {
        file = core::formats::read_import(bytes);
    } catch (const core::StoreError&) {
        return;
    }
    core::Json written = core::Json::array();
    for (const core::formats::ForeignLogin& login : file.logins)
        written.push_back({login.site, login.username, login.password, login.url, login.notes, login.totp});
    for (const core::formats::ForeignNote& note : file.notes)
        written.push_back({note.title, note.body});
    for (const core::Json& entry : file.own_entries)
        written.push_back(entry);
    const core::Json again = core::json::parse(QByteArray::fromStdString(core::json::dump_oneline(written)));
    if (again != written)
        std::abort();
}

inline const core::crypto::Key& fixed_key() {
    static const core::crypto::Key key = [] {
        core::crypto::Key k;
        for (std::size_t i = 0; i < k.bytes.size(); ++i)
            k.bytes[i] = static_cast<unsigned char>(i * 7 + 1);
        return k;
    }();
    return key;
}

// The container reader refuses with StoreError or, for a container it sealed, gives back the plaintext.
inline void sealed_reader(const QByteArray& bytes) {
    const QByteArray name("vault.json");
    try {
        core::crypto::open(fixed_key(), bytes, name);
    } catch (const core::StoreError&) {
    }
    const QByteArray sealed = core::crypto::seal(fixed_key(), bytes, name);
    if (core::crypto::open(fixed_key(), sealed, name) != bytes)
        std::abort();
}

// An installation in a temporary home with one entry, for the import check.
struct ImportHome {
    QTemporaryDir dir;
    QString import_path;
    ImportHome() {
        qputenv("HOME", dir.path().toUtf8());
        core::store::hold_storage_key(fixed_key());
        const core::vault::Vault vault;
        vault.save_entry(QStringLiteral("github.com"), QStringLiteral("me"), QStringLiteral("pw"));
        import_path = QDir(dir.path()).filePath(QStringLiteral("import.json"));
    }
};

// The import returns a result; on error the entry file is unchanged, on success it grew by `imported`.
inline void import_reader(ImportHome& home, const QByteArray& bytes) {
    QFile file(home.import_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(bytes);
    file.close();

    const core::vault::Vault vault;
    const core::Json before = vault.load();
    const core::vault::ImportResult result = vault.import_json(home.import_path);
    const core::Json after = vault.load();
    if (result.error && after != before)
        std::abort();
    if (!result.error && after.size() != before.size() + static_cast<std::size_t>(result.imported))
        std::abort();
    if (after.size() > 64) // keep the store small so each run stays fast
        vault._write(before);
}

} // namespace fuzz_checks
