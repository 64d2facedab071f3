#include "core/import_journal.h"

#include "core/crash_points.h"
#include "core/folder_lock.h"
#include "core/notes.h"
#include "core/store.h"
#include "core/store_lists.h"
#include "core/vault_digest.h"
#include "core/vault_groups.h"
#include "core/vault_settings.h"

#include <QFile>
#include <set>
#include <string>
#include <vector>

namespace core::vault {

namespace {

constexpr const char* VAULTS = "vaults";
constexpr const char* NOTES = "notes";
constexpr const char* ENTRIES = "entries";

// Set while this thread applies additions: the store reads made on the way see the journal that
// is being applied, and must not start applying it again.
thread_local bool applying = false;

class Applying {
public:
    Applying() { applying = true; }
    ~Applying() { applying = false; }
    Applying(const Applying&) = delete;
    Applying& operator=(const Applying&) = delete;
};

// The files written so far, with what they held, so that a later failure can put them back.
class Rollback {
public:
    void remember(const QString& path) {
        _files.push_back(
            {path, QFile::exists(path) ? std::optional(store::read_store_file(path)) : std::nullopt});
    }
    // False when a file could not be put back.
    bool undo() noexcept {
        bool all = true;
        for (auto file = _files.rbegin(); file != _files.rend(); ++file) {
            try {
                if (file->old_bytes)
                    store::write_file(file->path, *file->old_bytes);
                else
                    store::remove_file(file->path);
            } catch (const StoreError&) {
                all = false;
            }
        }
        return all;
    }

private:
    struct File {
        QString path;
        std::optional<QByteArray> old_bytes;
    };
    std::vector<File> _files;
};

// Appends to `list` each addition whose id it does not hold yet; whether any was appended.
bool add_missing(Json& list, const Json& additions) {
    std::set<std::string> ids;
    for (const Json& item : list)
        if (item.is_object())
            ids.insert(json::to_utf8(json::text(item, "id")));
    bool added = false;
    for (const Json& item : additions) {
        if (ids.insert(json::to_utf8(json::text(item, "id"))).second) {
            list.push_back(item);
            added = true;
        }
    }
    return added;
}

// Vaults first, then notes, then the entries that name those vaults; `rollback` learns each file
// before it is written.
void apply(const ImportAdditions& additions, Rollback& rollback) {
    const Applying guard;
    if (Json groups = store::read_json_list(VAULTGROUPS_FILE()); add_missing(groups, additions.vaults)) {
        rollback.remember(VAULTGROUPS_FILE());
        crash_points::reached(QStringLiteral("write vaultgroups.json"));
        _save_groups(groups);
    }
    if (!additions.notes.empty()) {
        if (Json notes = notes::_load(); add_missing(notes, additions.notes)) {
            rollback.remember(notes::NOTES_FILE());
            crash_points::reached(QStringLiteral("write notes.json"));
            notes::_save(notes);
        }
    }
    // A failed entry write leaves vault.json as it was, so it needs no putting back.
    if (Json entries = store::read_sealed_list(VAULT_FILE()); add_missing(entries, additions.entries))
        write_entries_with_digest(entries, store::seal_json(VAULT_FILE(), entries, 4));
}

Json journal_of(const ImportAdditions& additions) {
    return Json{{VAULTS, additions.vaults}, {NOTES, additions.notes}, {ENTRIES, additions.entries}};
}

// The additions a journal holds; StoreError when it is not what commit_import writes.
ImportAdditions additions_of(const Json& journal) {
    const StoreError not_an_import(
        QStringLiteral("import-pending.json does not hold an interrupted import."));
    const auto list = [&](const char* key) {
        const auto found = journal.is_object() ? journal.find(key) : journal.end();
        if (found == journal.end() || !found->is_array())
            throw not_an_import;
        for (const Json& item : *found)
            if (!item.is_object() || !item.contains("id") || !item["id"].is_string())
                throw not_an_import;
        return *found;
    };
    return {list(VAULTS), list(NOTES), list(ENTRIES)};
}

} // namespace

QString IMPORT_JOURNAL_FILE() {
    return store::data_file(QStringLiteral("import-pending.json"));
}

void commit_import(const ImportAdditions& additions) {
    const store::FolderLock lock;
    _ensure_dir();
    store::check_key_is_current();
    // Both are sealed (and checked against the read limit) before anything is written.
    Json entries = store::read_sealed_list(VAULT_FILE());
    add_missing(entries, additions.entries);
    store::seal_json(VAULT_FILE(), entries, 4);
    const QString journal = IMPORT_JOURNAL_FILE();
    const QByteArray sealed = store::seal_json(journal, journal_of(additions), 2);
    crash_points::reached(QStringLiteral("write import-pending.json"));
    store::write_file(journal, sealed);
    Rollback rollback;
    try {
        apply(additions, rollback);
    } catch (const StoreError& error) {
        if (!rollback.undo())
            throw StoreError(
                QStringLiteral("The import was saved, but not all of it was written (%1). The next "
                               "unlock finishes it.")
                    .arg(error.message()));
        try {
            store::remove_file(journal); // the files are as they were: the import did not happen
        } catch (const StoreError&) {
            // Left behind, it finishes the import at the next read instead.
        }
        throw;
    }
    try {
        crash_points::reached(QStringLiteral("remove import-pending.json"));
        store::remove_file(journal);
    } catch (const StoreError&) {
        // Everything landed; a journal left behind adds nothing when it is rolled forward.
    }
}

std::optional<QString> finish_interrupted_import() {
    const QString journal = IMPORT_JOURNAL_FILE();
    if (applying || !QFile::exists(journal) || !store::has_storage_key())
        return std::nullopt; // the usual read takes no lock
    const store::FolderLock lock;
    if (!QFile::exists(journal))
        return std::nullopt;       // another process finished it meanwhile
    store::check_key_is_current(); // a stale key locks the window rather than calling this damage
    ImportAdditions additions;
    try {
        additions = additions_of(store::read_sealed(journal));
    } catch (const StoreError& error) {
        return QStringLiteral("An interrupted import could not be finished, and import-pending.json is left "
                              "in the data folder: %1")
            .arg(error.message());
    }
    Rollback rollback;
    try {
        apply(additions, rollback);
    } catch (const StoreError&) {
        rollback.undo(); // the journal stays for the next try
        throw;
    }
    crash_points::reached(QStringLiteral("remove import-pending.json"));
    store::remove_file(journal);
    return std::nullopt;
}

} // namespace core::vault
