/*
 * Merges lists of whole items, such as vaults and notes, and logs of time-stamped records. Items
 * are paired by id, the winner of each pair is weighed against the deletion records, and what only
 * the other side has is appended after ours. Logs have no ids: their records are pooled, stripped
 * of repeats, sorted by time and cut to a cap. The public functions mostly just choose the member
 * names and limits for these two routines.
 */
#include "core/merge.h"
#include "core/merge_common.h"

#include <algorithm>
#include <set>
#include <unordered_map>

namespace core::merge {

using namespace common;

namespace {

// How one kind of whole item is merged: its deletion kind, the member holding its change time
// (with `created` standing in for it when missing) and the member a detail names it by.
struct ItemKind {
    const char* deletion_kind;
    const char* time_key;
    const char* label_key;
    // The word for the item in detail lines, as in "deleted note" followed by its label.
    const char* noun;
};

qint64 changed_at(const Json& item, const ItemKind& kind) {
    return integer_of(item, kind.time_key, integer_of(item, "created", 0));
}

QString detail(const char* what, const Json& item, const ItemKind& kind) {
    return QStringLiteral("%1 %2 %3")
        .arg(QLatin1String(what), QLatin1String(kind.noun), label_of(item, kind.label_key));
}

// Items by id, the one changed last winning whole; ties go to the greater text.
Merged merge_items(const Json& ours, const Json& theirs, const Json& deletions, const ItemKind& kind) {
    const auto deleted = deletion_times(deletions, kind.deletion_kind);
    const auto removed = [&](const Json& item) {
        const auto found = deleted.find(id_of(item));
        // A deletion as old as the change still removes the item: deleted at 100 and changed at
        // 100 goes, changed at 101 stays.
        return found != deleted.end() && found->second >= changed_at(item, kind);
    };
    // Holds pointers into `theirs`, which must not change during the merge. Of items with the same
    // id, emplace keeps the first.
    std::unordered_map<std::string, const Json*> their_items;
    for (const auto& item : theirs)
        if (const std::string id = id_of(item); !id.empty())
            their_items.emplace(id, &item);

    Merged merged{Json::array(), {}};
    std::set<std::string> seen;
    for (const auto& item : ours) {
        const std::string id = id_of(item);
        // Recorded before the deletion check, so an item removed here is not added back from
        // `theirs` below.
        seen.insert(id);
        const auto other = id.empty() ? their_items.end() : their_items.find(id);
        const Json* winner = &item;
        if (other != their_items.end()) {
            const Json& their = *other->second;
            const qint64 ta = changed_at(item, kind);
            const qint64 tb = changed_at(their, kind);
            // On equal times the content decides, not the side, so both computers choose the same
            // copy.
            if (tb > ta || (tb == ta && greater_bytes(their, item)))
                winner = &their;
        }
        // The winner is weighed, not our copy. With ours changed at 100, a deletion at 150 and
        // theirs changed at 200, the item stays and takes their content.
        if (!id.empty() && removed(*winner)) {
            ++merged.changes.deleted;
            merged.changes.details.push_back(detail("deleted", item, kind));
            continue;
        }
        if (*winner != item) {
            ++merged.changes.changed;
            merged.changes.details.push_back(detail("changed", *winner, kind));
        }
        merged.value.push_back(*winner);
    }
    for (const auto& item : theirs) {
        const std::string id = id_of(item);
        // The insert also drops a second item with the same id. A removed item is not counted as
        // deleted, because ours never held it.
        if (id.empty() || !seen.insert(id).second || removed(item))
            continue;
        ++merged.changes.added;
        merged.changes.details.push_back(detail("added", item, kind));
        merged.value.push_back(item);
    }
    return merged;
}

// The records' time, for ordering: a record without one sorts as the oldest.
qint64 time_of(const Json& record, const char* time_key) {
    return integer_of(record, time_key, 0);
}

} // namespace

Changes& Changes::operator+=(const Changes& other) {
    added += other.added;
    changed += other.changed;
    deleted += other.deleted;
    kept += other.kept;
    // Details are appended in call order, so the lines of successive merges stay grouped.
    details.insert(details.end(), other.details.begin(), other.details.end());
    return *this;
}

Merged merge_vaults(const Json& ours, const Json& theirs, const Json& deletions) {
    return merge_items(ours, theirs, deletions, {"vault", "changed", "name", "vault"});
}

Merged merge_notes(const Json& ours, const Json& theirs, const Json& deletions) {
    return merge_items(ours, theirs, deletions, {"note", "updated", "title", "note"});
}

Json merge_deletions(const Json& ours, const Json& theirs) {
    // The largest std::size_t as the cap means that no record is dropped.
    return merge_records(ours, theirs, "deleted", Order::oldest_first, std::size_t(-1));
}

Json merge_records(const Json& ours, const Json& theirs, const char* time_key, Order order, std::size_t cap) {
    // Records with equal canonical text count as one, whether they come from both sides or twice
    // from the same side.
    std::set<SecretString> seen; // the history's records hold passwords
    std::vector<const Json*> all;
    for (const Json* side : {&ours, &theirs})
        for (const auto& record : *side)
            if (seen.insert(json::dump_canonical_secret(record)).second)
                all.push_back(&record);
    const bool newest_first = order == Order::newest_first;
    // A stable sort leaves records of equal time in the order they were gathered, ours before
    // theirs.
    std::stable_sort(all.begin(), all.end(), [time_key, newest_first](const Json* a, const Json* b) {
        const qint64 ta = time_of(*a, time_key);
        const qint64 tb = time_of(*b, time_key);
        return newest_first ? ta > tb : ta < tb;
    });
    // The records to drop are the oldest, which stand at the end or the start depending on the
    // order. With 5 records and a cap of 3, `skipped` is 2: newest first copies positions 0 to 2,
    // oldest first 2 to 4.
    const std::size_t skipped = all.size() > cap ? all.size() - cap : 0;
    const auto first = newest_first ? all.begin() : all.begin() + std::ptrdiff_t(skipped);
    Json merged = Json::array();
    for (auto it = first; it != first + std::ptrdiff_t(all.size() - skipped); ++it)
        merged.push_back(**it);
    return merged;
}

} // namespace core::merge
