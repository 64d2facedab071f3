/*
 * Filters entries by a search text and sorts their indexes into one list per vault. The vault ids
 * are mapped to positions first, then a single pass over the entries looks each one up, so file
 * order is kept within every list.
 */
#include "core/list_query.h"

#include "core/vault_groups.h"

#include <QHash>

namespace core::list_query {

using json::text;

bool matches(const Json& entry, const QString& query) {
    return query.isEmpty() || text(entry, "site").toLower().contains(query) ||
           text(entry, "username").toLower().contains(query);
}

Grouping group_entries(const Json& entries, const Json& groups, const QString& query) {
    Grouping grouping;
    QHash<QString, std::size_t> place; // a vault's id to its first position in `groups`
    for (const Json& group : groups) {
        const QString id = text(group, "id");
        if (!place.contains(id)) // a repeated id keeps its first vault
            place.insert(id, grouping.members.size());
        // Added for a repeated id as well, so positions stay in step with `groups`; that later
        // vault's list stays empty.
        grouping.members.emplace_back();
    }
    // Indexes count the skipped entries too, so they fit the unfiltered list.
    for (int index = 0; index < static_cast<int>(entries.size()); ++index) {
        const Json& entry = entries[static_cast<std::size_t>(index)];
        if (!matches(entry, query))
            continue;
        const auto found = place.constFind(text(entry, "vault_id", vault::DEFAULT_VAULT_ID));
        (found != place.constEnd() ? grouping.members[*found] : grouping.elsewhere).push_back(index);
    }
    return grouping;
}

bool shows_vault(const Json& vault, std::size_t members) {
    return members > 0 || text(vault, "id") != vault::DEFAULT_VAULT_ID;
}

} // namespace core::list_query
