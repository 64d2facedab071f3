#pragma once

#include "core/json.h"

#include <QString>
#include <vector>

// How the entries are grouped by vault and searched, the same on the desktop and the phone.
namespace core::list_query {

// Whether the entry's site or user name, in lower case, contains `query` (given in lower case);
// an empty query matches every entry.
bool matches(const Json& entry, const QString& query);

// The entries `query` matches, by vault: their indexes in the entry list, in file order. An entry
// without a vault belongs to the default vault.
struct Grouping {
    std::vector<std::vector<int>> members; // one list for each vault of `groups`, in its order
    std::vector<int> elsewhere;            // entries of vaults that `groups` does not hold
};
Grouping group_entries(const Json& entries, const Json& groups, const QString& query = QString());

// The reserved vault is shown only while it holds entries; every other vault always.
bool shows_vault(const Json& vault, std::size_t members);

} // namespace core::list_query
