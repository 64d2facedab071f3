#include "ui/list/vault_list_model.h"

#include "core/vault_groups.h"

#include <QHash>

namespace ui::list {

using core::json::text;

VaultListModel VaultListModel::grouped(core::Json entries, const core::Json& groups) {
    VaultListModel model;
    model._entries = std::move(entries);
    QHash<QString, std::vector<int>> by_vault;
    for (int i = 0; i < static_cast<int>(model._entries.size()); ++i)
        by_vault[text(model.entry(i), "vault_id", core::vault::DEFAULT_VAULT_ID)].push_back(i);

    for (const core::Json& group : groups) {
        const QString gid = text(group, "id");
        const auto found = by_vault.find(gid);
        std::vector<int> members;
        if (found != by_vault.end())
            members = std::move(*found);
        if (gid == core::vault::DEFAULT_VAULT_ID && members.empty())
            continue;
        model._count += static_cast<int>(members.size());
        model._groups.push_back({group, std::move(members)});
    }
    return model;
}

VaultListModel VaultListModel::searched(core::Json entries, const QString& query) {
    VaultListModel model;
    model._searching = true;
    model._entries = std::move(entries);
    for (int i = 0; i < static_cast<int>(model._entries.size()); ++i) {
        const core::Json& entry = model.entry(i);
        if (text(entry, "site").toLower().contains(query) ||
            text(entry, "username").toLower().contains(query))
            model._matches.push_back(i);
    }
    model._count = static_cast<int>(model._matches.size());
    return model;
}

VaultListModel VaultListModel::unreadable(const QString& reason) {
    VaultListModel model;
    model._unreadable = reason;
    return model;
}

QString VaultListModel::empty_text() const {
    if (!_unreadable.isEmpty())
        return _unreadable;
    if (_searching)
        return _matches.empty() ? QStringLiteral("No entries found.") : QString();
    return _count == 0
               ? QStringLiteral("No passwords saved yet.\nGenerate one above and click Save to Vault.")
               : QString();
}

} // namespace ui::list
