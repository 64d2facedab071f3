#pragma once

#include "core/json.h"

#include <QString>
#include <memory>
#include <vector>

namespace ui::list {

// What the vault list shows after one reading of the stores: the vaults with the indexes of their
// entries (grouped), or the indexes of the entries a search matched. Entries are kept once, as
// read; everything else refers to them by their index in the store's entry list.
class VaultListModel {
public:
    struct Group {
        core::Json record;
        std::vector<int> members; // entry indexes, in file order
    };

    VaultListModel() = default;
    // Lists nothing; the empty-state line says why (the stores could not be read).
    static VaultListModel unreadable(const QString& reason);
    // One group per vault in store order; the default vault only when it has members.
    static VaultListModel grouped(std::shared_ptr<const core::Json> entries, const core::Json& groups);
    // The entries whose site or user name, in lower case, contains `query` (already lower case);
    // each knows the name of its vault among `groups`.
    static VaultListModel searched(std::shared_ptr<const core::Json> entries, const core::Json& groups,
                                   const QString& query);

    bool searching() const { return _searching; }
    const core::Json& entry(int index) const { return (*_entries)[static_cast<std::size_t>(index)]; }
    const std::vector<Group>& groups() const { return _groups; }
    const std::vector<int>& matches() const { return _matches; }
    // While searching, the icon and name of the entry's vault ("📁 Work"); empty otherwise or for
    // an entry whose vault is gone.
    QString vault_caption(int index) const;
    // The entries listed: the matches, or the members of every group shown.
    int count() const { return _count; }
    // The empty-state text, or an empty text when something is listed.
    QString empty_text() const;

private:
    // Shared with the store's read cache: a search lists them without a copy.
    std::shared_ptr<const core::Json> _entries = std::make_shared<const core::Json>(core::Json::array());
    std::vector<Group> _groups;
    std::vector<int> _matches;
    core::Json _groups_read = core::Json::array(); // the vaults a search names its matches by
    QString _unreadable;                           // why nothing could be listed
    bool _searching = false;
    int _count = 0;
};

} // namespace ui::list
