#pragma once

#include "core/crypto.h"
#include "core/json.h"

// Re-sealing the sealed files when the master password changes, with config.json as the one
// commit point: before it is written the old password opens everything, after it the new one.
namespace core::vault {

// Writes each sealed file that `old_key` opens (or that is plain JSON) into a side file sealed
// under `new_key`, syncs them, writes `settings` (the new hash and salt), holds `new_key`, then
// moves the side files into place. A failure before the commit removes the side files and
// changes nothing; one after it says that the next unlock finishes the change.
void change_storage_key(const Json& settings, const crypto::Key& old_key, const crypto::Key& new_key);

// Finishes or undoes an interrupted change once the key of the password that unlocked is known:
// a side file that opens under `key` takes its file's place, one that does not is removed.
void finish_interrupted_change(const crypto::Key& key);

// Whether a sealed file (vault.json, history.json, notes.json, deleted.json, import-pending.json)
// exists.
bool sealed_files_exist();

} // namespace core::vault
