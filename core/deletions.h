#pragma once

#include "core/json.h"

#include <QString>
#include <string>
#include <vector>

// The record of deleted entries, vaults and notes in the sealed side file deleted.json, so that a
// copy of a store file from before a deletion (another device, a sync conflict) can be told from
// one that never had the item. Earlier versions never read it, so they never show a record as an
// entry. Each record: {"kind": "entry" | "vault" | "note", "id": ..., "deleted": seconds}, oldest
// first.
namespace core::deletions {

QString DELETED_FILE();

// A record is kept at least this long; past it, the oldest go once there are more than MAX_KEPT.
inline constexpr qint64 KEEP_SECONDS = 180LL * 24 * 60 * 60;
inline constexpr std::size_t MAX_KEPT = 10000;

enum class Kind { entry, vault, note };

// Appends one record per id, stamped now, and drops what has aged out. A deleted.json that does
// not open or parse is a StoreError, and nothing is written.
void record(Kind kind, const std::vector<std::string>& ids);
// The records; empty when the file is missing. StoreError as for record().
Json load();

} // namespace core::deletions
