#pragma once

#include <QString>
#include <optional>

// The names sync tools give the copy they keep when two computers changed one file while apart:
//   Syncthing  vault.sync-conflict-20261221-101500-ABCDEFG.json
//   Nextcloud  vault (conflicted copy 2026-12-21 101500).json
//   Dropbox    vault (laptop's conflicted copy 2026-12-21).json   (or "... 2026-12-21 (1)).json")
namespace core::sync {

// The name of the file a conflict copy stands for ("vault.json"); nothing when `name` is not a
// conflict copy's name.
std::optional<QString> conflict_base_name(const QString& name);

} // namespace core::sync
