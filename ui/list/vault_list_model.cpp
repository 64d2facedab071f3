/*
 * Turns one reading of the stores into what the list shows: entries under their vaults, the
 * matches of a search, or the reason why there is nothing to read. Each factory fills a fresh
 * model, and members and matches are indexes into the shared entry list.
 */
#include "ui/list/vault_list_model.h"

#include "core/list_query.h"
#include "core/vault_groups.h"

namespace ui::list {

VaultListModel VaultListModel::grouped(std::shared_ptr<const core::Json> entries, const core::Json& groups) {
    VaultListModel model;
    model._entries = std::move(entries);
    core::list_query::Grouping grouping = core::list_query::group_entries(*model._entries, groups);
    for (std::size_t i = 0; i < grouping.members.size(); ++i) {
        // members[i] belongs to groups[i]: both lists run in the same order.
        const core::Json& group = groups[i];
        if (!core::list_query::shows_vault(group, grouping.members[i].size()))
            continue;
        // Counted before the next line moves the member list away.
        model._count += static_cast<int>(grouping.members[i].size());
        model._groups.push_back({group, std::move(grouping.members[i])});
    }
    return model;
}

VaultListModel VaultListModel::searched(std::shared_ptr<const core::Json> entries, const core::Json& groups,
                                        const QString& query) {
    VaultListModel model;
    model._searching = true;
    model._groups_read = groups;
    // Has to be set before the loop, because entry(i) reads from it.
    model._entries = std::move(entries);
    for (int i = 0; i < static_cast<int>(model._entries->size()); ++i)
        if (core::list_query::matches(model.entry(i), query))
            model._matches.push_back(i);
    model._count = static_cast<int>(model._matches.size());
    return model;
}

QString VaultListModel::vault_caption(int index) const {
    if (!_searching)
        return {};
    // An entry without a vault_id counts as one of the default vault.
    const QString id = core::json::text(entry(index), "vault_id", core::vault::DEFAULT_VAULT_ID);
    for (const core::Json& group : _groups_read)
        if (core::json::text(group, "id") == id)
            return core::json::text(group, "avatar", core::vault::DEFAULT_GROUP_AVATAR) + u' ' +
                   core::json::text(group, "name");
    return {};
}

VaultListModel VaultListModel::unreadable(const QString& reason) {
    VaultListModel model;
    model._unreadable = reason;
    return model;
}

QString VaultListModel::empty_text() const {
    // Tested first: an unreadable model also has a count of 0 and would otherwise claim that no
    // passwords are saved.
    if (!_unreadable.isEmpty())
        return _unreadable;
    if (_searching)
        return _matches.empty() ? QStringLiteral("No entries found.") : QString();
    return _count == 0
               ? QStringLiteral("No passwords saved yet.\nGenerate one above and click Save to Vault.")
               : QString();
}

} // namespace ui::list
