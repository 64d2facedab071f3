#pragma once

#include "core/json.h"

#include <QString>
#include <optional>

// An import adds to three files (vaultgroups.json, notes.json, vault.json). Its additions are
// first written whole, sealed, to one journal file: that write is the import's commit point.
// Then the three files are written and the journal removed. A journal found later (the process
// died between the writes) is rolled forward before the store is read.
namespace core::vault {

QString IMPORT_JOURNAL_FILE(); // import-pending.json

// What an import adds: arrays of new vaults, notes and entries, each object with its `id`.
struct ImportAdditions {
    Json vaults = Json::array();
    Json notes = Json::array();
    Json entries = Json::array();
};

// Under the folder lock (the key held and current): writes the journal, then the three files,
// then removes the journal. Throws StoreError when anything fails before the import landed;
// what was written by then is put back first, so a failure leaves the store as it was.
void commit_import(const ImportAdditions& additions);

// Rolls forward a journal left by an interrupted import, under the folder lock; adding only what
// is missing, so a journal that had already landed changes nothing. Nothing without a key held.
// A journal that does not open (damaged, sealed under another key) is left in place, and the
// reason returned so that the caller can tell the user.
std::optional<QString> finish_interrupted_import();

} // namespace core::vault
