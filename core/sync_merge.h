#pragma once

#include "core/merge.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

// The conflict copies a sync tool left in the data folder, merged into their files.
namespace core::sync {

// Gives the master password a conflict copy was sealed under, when it is an earlier one than the
// folder's; nothing when the user gives none. Asked at most once per merge.
using EarlierPasswordSource = std::function<std::optional<QString>()>;

struct MergeReport {
    merge::Changes changes;       // entries, vaults and notes, counted together
    std::vector<QString> merged;  // the copies merged, and removed unless it was a dry run
    std::vector<QString> waiting; // copies sealed under an earlier master password not given: kept
    std::vector<QString> refused; // copies no key of this vault opens, or unsealed ones: kept untouched
    bool dry_run = false;
};

// The conflict copies of the store files in the data folder, by file name, oldest name first.
std::vector<QString> conflict_copies();

// Merges every conflict copy into its file, each as one commit point: the merged file is written
// as the store writes it (sealed, with the entry digest, the record "MERGE" in the store's
// trail), then the copy is removed, so a stop at any step leaves the state before or after it
// (merging a copy a second time changes nothing). config.json's copies need no key; the sealed
// files need the storage key held. With `dry_run` nothing is written or removed: the report says
// what would change. A StoreError of kind stale_key when the key held is no longer the folder's.
MergeReport merge_conflict_copies(bool dry_run, const EarlierPasswordSource& earlier_password);

// Only config.json's copies: before an unlock, so the password checked is the one changed last
// on any computer.
void merge_settings_copies();

// The short notice for the window: "Merged changes from another computer: 3 added, 1 changed,
// 1 deleted", and what waits; empty when nothing was merged or waits.
QString notice(const MergeReport& report);

} // namespace core::sync
