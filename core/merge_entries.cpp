#include "core/merge.h"
#include "core/merge_common.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace core::merge {

using namespace common;

namespace {

// The fields whose change times `changed` keeps (see entry_ids.h).
constexpr std::array<const char*, 4> TRACKED = {"site", "username", "password", "vault_id"};

bool is_tracked(const std::string& key) {
    return std::any_of(TRACKED.begin(), TRACKED.end(), [&key](const char* field) { return key == field; });
}

const Json& member(const Json& entry, const char* key) {
    static const Json none;
    const auto found = entry.find(key);
    return found != entry.end() ? *found : none;
}

qint64 created_of(const Json& entry) {
    return integer_of(entry, "created", 0);
}

qint64 field_time(const Json& entry, const char* field) {
    return integer_of(member(entry, "changed"), field, created_of(entry));
}

// The latest change of any field: what a deletion is weighed against.
qint64 last_change(const Json& entry) {
    qint64 latest = created_of(entry);
    for (const char* field : TRACKED)
        latest = std::max(latest, field_time(entry, field));
    return latest;
}

// Whether `b`'s side of a value stamped `tb` beats `a`'s stamped `ta`.
bool wins(const Json& b, qint64 tb, const Json& a, qint64 ta) {
    return tb > ta || (tb == ta && greater_bytes(b, a));
}

// One entry from its two copies. The result keeps `a`'s key order, with keys only `b` has after.
Json merge_entry(const Json& a, const Json& b) {
    if (a == b)
        return a; // the usual case: the entry did not change on either side
    Json result = a;
    const bool both_dated =
        member(a, "created").is_number_integer() && member(b, "created").is_number_integer();
    const qint64 created = both_dated ? std::min(created_of(a), created_of(b)) : created_of(a);
    Json times = Json::object();
    for (const char* field : TRACKED) {
        const qint64 ta = field_time(a, field);
        const qint64 tb = field_time(b, field);
        const bool from_b = wins(member(b, field), tb, member(a, field), ta);
        const Json& winner = from_b ? b : a;
        const qint64 at = from_b ? tb : ta;
        if (winner.contains(field))
            result[field] = winner[field];
        else
            result.erase(field);
        if (at != created)
            times[field] = at;
    }
    // Keys the program does not track go with the copy changed last.
    const bool b_newer = wins(b, last_change(b), a, last_change(a));
    for (const auto& [key, value] : b.items()) {
        if (is_tracked(key) || key == "changed" || key == "created" || key == "id")
            continue;
        if (!result.contains(key) || b_newer)
            result[key] = value;
    }
    if (both_dated)
        result["created"] = created;
    if (times.empty())
        result.erase("changed");
    else
        result["changed"] = std::move(times);
    return result;
}

QString detail(const char* what, const Json& entry) {
    return QStringLiteral("%1 entry %2").arg(QLatin1String(what), label_of(entry, "site"));
}

} // namespace

Merged merge_entries(const Json& ours, const Json& theirs, const Json& deletions) {
    const auto deleted = deletion_times(deletions, "entry");
    std::unordered_map<std::string, const Json*> their_entries;
    for (const auto& entry : theirs)
        if (const std::string id = id_of(entry); !id.empty())
            their_entries.emplace(id, &entry);

    Merged merged{Json::array(), {}};
    Changes& changes = merged.changes;
    // Whether a deletion removes the entry. One changed after the deletion stays, and is counted
    // when one copy still lacks it (a record both copies have outlived tells nothing new).
    const auto survives = [&](const Json& entry, const std::string& id, bool one_sided) {
        const auto found = deleted.find(id);
        if (found == deleted.end())
            return true;
        if (last_change(entry) <= found->second)
            return false;
        if (!one_sided)
            return true;
        ++changes.kept;
        changes.details.push_back(detail("kept (changed after it was deleted)", entry));
        return true;
    };

    std::unordered_map<std::string, bool> seen;
    for (const auto& entry : ours) {
        const std::string id = id_of(entry);
        const auto other = id.empty() ? their_entries.end() : their_entries.find(id);
        Json result = other != their_entries.end() ? merge_entry(entry, *other->second) : entry;
        if (!id.empty())
            seen[id] = true;
        if (!id.empty() && !survives(result, id, other == their_entries.end())) {
            ++changes.deleted;
            changes.details.push_back(detail("deleted", entry));
            continue;
        }
        if (result != entry) {
            ++changes.changed;
            changes.details.push_back(detail("changed", result));
        }
        merged.value.push_back(std::move(result));
    }
    for (const auto& entry : theirs) {
        const std::string id = id_of(entry);
        if (id.empty() ? std::find(ours.begin(), ours.end(), entry) != ours.end() : seen.count(id) > 0)
            continue;
        if (!id.empty()) {
            seen[id] = true;
            if (!survives(entry, id, true))
                continue; // deleted here after the other computer's last change to it
        }
        ++changes.added;
        changes.details.push_back(detail("added", entry));
        merged.value.push_back(entry);
    }
    return merged;
}

} // namespace core::merge
