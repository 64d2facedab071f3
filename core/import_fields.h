#pragma once

#include "core/json.h"

#include <QString>
#include <array>
#include <set>
#include <string>

// How an entry of the program's own export file is read, shared by the store's own import and the
// import of the other programs' files.
namespace core::vault::import_fields {

// The list of entries an import document brings: a bare array, or the `entries` of an object.
// StoreError "Unrecognised file format." for any other document.
const Json& entries_of(const Json& document);

// Site, user name and password of one imported entry (numbered from 1), trimmed; missing ones
// are empty. StoreError when the entry is not an object or one of them is not text.
std::array<QString, 3> trimmed_fields(const Json& entry, std::size_t number);

// A value the import keeps as it came (`vault_id`, `created`, `url`, ...), bounded in depth so
// that an export of the store, a few levels deeper, still reads back. `fallback` when missing.
Json kept_value(const Json& entry, const char* key, Json fallback, std::size_t number);

// The file's id when it is one and no entry here holds it yet, else a new one; either is added
// to `held`.
std::string import_id(const Json& entry, std::set<std::string>& held);

// A text member of a stored entry as UTF-8, empty when missing or not text.
std::string stored_text(const Json& entry, const char* key);

} // namespace core::vault::import_fields
