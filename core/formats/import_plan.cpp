#include "core/formats/import_plan.h"

#include "core/clock.h"
#include "core/file_read.h"
#include "core/folder_lock.h"
#include "core/formats/import_merge.h"
#include "core/formats/import_reader.h"
#include "core/import_journal.h"
#include "core/notes.h"
#include "core/vault_entries.h"

namespace core::formats {

namespace {

StoreContents read_store(const vault::Vault& vault, const ForeignFile& file) {
    // The notes store reads a damaged file as empty; only an import with notes needs it.
    return {vault.load(), vault::get_all_groups(), file.notes.empty() ? Json::array() : notes::_load()};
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
    if (!now.entries.empty() || !now.notes.empty())
        vault::commit_import({now.vaults, now.notes, now.entries});
    return now.preview;
}

} // namespace core::formats
