#pragma once

#include "core/json.h"

#include <QString>
#include <vector>

// Merging two copies of a store file that two computers changed while apart: "ours" is the copy
// under the file's own name, "theirs" the sync tool's conflict copy. Each merge gives the same
// items whichever copy is which, so both computers reach the same result. Pure functions: no
// file is read or written here.
namespace core::merge {

// What a merge changed in "ours", for the notice and the activity log.
struct Changes {
    int added = 0;
    int changed = 0;
    int deleted = 0;
    // Items that a deletion on one side would have removed but that changed after it.
    int kept = 0;
    std::vector<QString> details;

    Changes& operator+=(const Changes& other);
    bool any() const { return added || changed || deleted || kept; }
};

struct Merged {
    Json value;
    Changes changes;
};

// Entries by `id`, field by field (site, username, password, vault_id): the later change of each
// field wins, a field's change time being its `changed` member, else the entry's `created`; on
// equal times the greater value in byte order wins. `deletions` holds deleted.json's records: a
// deletion removes an entry whose every change is as old or older, and an entry changed after
// it stays.
Merged merge_entries(const Json& ours, const Json& theirs, const Json& deletions);
// Vaults by `id` and their `changed` time (else `created`), whole; notes by `id` and `updated`.
// A deletion record newer than the item removes it.
Merged merge_vaults(const Json& ours, const Json& theirs, const Json& deletions);
Merged merge_notes(const Json& ours, const Json& theirs, const Json& deletions);
// deleted.json: the union of the records, oldest first.
Json merge_deletions(const Json& ours, const Json& theirs);

// The union of two logs of records stamped by `time_key`, without repeats, in time order (newest
// first or oldest first, as the file keeps them), capped at the `cap` newest.
enum class Order { newest_first, oldest_first };
Json merge_records(const Json& ours, const Json& theirs, const char* time_key, Order order, std::size_t cap);

} // namespace core::merge

namespace core::merge {

// config.json. The user settings by their change times in `settings_changed` (later wins, then
// the greater text); the password hash and salt of the later password change, the other salt kept
// among the earlier ones; the larger `failed_attempts` and the later `lockout_until`. The entry
// digest is left as ours: the caller sets it for the merged entry list.
Merged merge_settings(const Json& ours, const Json& theirs);

} // namespace core::merge
