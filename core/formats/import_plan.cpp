#include "core/formats/import_plan.h"

#include "core/clock.h"
#include "core/file_read.h"
#include "core/folder_lock.h"
#include "core/formats/import_merge.h"
#include "core/formats/import_reader.h"
#include "core/notes.h"
#include "core/store.h"
#include "core/vault_entries.h"
#include "core/vault_settings.h"

#include <QFile>
#include <vector>

namespace core::formats {

namespace {

StoreContents read_store(const vault::Vault& vault, const ForeignFile& file) {
    // The notes store reads a damaged file as empty; only an import with notes needs it.
    return {vault.load(), vault::get_all_groups(), file.notes.empty() ? Json::array() : notes::_load()};
}

Json joined(Json list, const Json& more) {
    for (const Json& item : more)
        list.push_back(item);
    return list;
}

// The files written so far, with what they held, so that a later failure can put them back.
class Rollback {
public:
    void remember(const QString& path) {
        _files.push_back(
            {path, QFile::exists(path) ? std::optional(store::read_store_file(path)) : std::nullopt});
    }
    void undo() noexcept {
        for (auto file = _files.rbegin(); file != _files.rend(); ++file) {
            try {
                if (file->old_bytes)
                    store::write_file(file->path, *file->old_bytes);
                else
                    store::remove_file(file->path);
            } catch (const StoreError&) {
                // The first failure is the one the user is told; this one leaves that file as written.
            }
        }
    }

private:
    struct File {
        QString path;
        std::optional<QByteArray> old_bytes;
    };
    std::vector<File> _files;
};

// Vaults first, then notes, then the entries that name those vaults; the entries are sealed
// (and checked against the read limit) before anything is written.
void write_plan(const ImportPlan& plan, const StoreContents& store) {
    if (plan.entries.empty() && plan.notes.empty())
        return;
    store::check_key_is_current();
    const Json entries = joined(store.entries, plan.entries);
    const QByteArray sealed_entries = store::seal_json(vault::VAULT_FILE(), entries, 4);
    Rollback rollback;
    try {
        if (!plan.vaults.empty()) {
            rollback.remember(vault::VAULTGROUPS_FILE());
            vault::_save_groups(joined(store.groups, plan.vaults));
        }
        if (!plan.notes.empty()) {
            rollback.remember(notes::NOTES_FILE());
            notes::_save(joined(store.notes, plan.notes));
        }
        if (!plan.entries.empty())
            vault::write_entries_with_digest(entries, sealed_entries);
    } catch (const StoreError&) {
        rollback.undo();
        throw;
    }
}

} // namespace

ImportPlan plan_import(const QString& path, const QString& format, std::stop_token stop,
                       const ProgressFn& progress) {
    auto file = std::make_shared<ForeignFile>(read_import(store::read_store_file(path), format, stop));
    if (stop.stop_requested())
        return {};
    const vault::Vault vault;
    ImportPlan plan = merge(*file, read_store(vault, *file), clock::now_seconds(), stop, progress);
    plan.source = std::move(file);
    return plan;
}

std::optional<ImportPreview> apply_import(const ImportPlan& plan, std::stop_token stop,
                                          const ProgressFn& progress) {
    if (!plan.source || stop.stop_requested())
        return std::nullopt;
    const store::FolderLock lock;
    const vault::Vault vault;
    const StoreContents store = read_store(vault, *plan.source);
    // The store may have changed since the plan was shown: compare again, under the lock.
    const ImportPlan now = merge(*plan.source, store, clock::now_seconds(), stop, progress);
    if (stop.stop_requested())
        return std::nullopt;
    write_plan(now, store);
    return now.preview;
}

} // namespace core::formats
