#pragma once

#include "core/json.h"

#include <QtGlobal>
#include <string>

// The identity of an entry and the change time of each of its fields, kept as the keys `id` and
// `changed` after the five an entry has always had:
//   "id": "3f9c2a7be41d0c55", "changed": {"password": t, "vault_id": t}
// `changed` names only the fields changed since the entry was made (site, username, password,
// vault_id); a field it does not name last changed at `created`. Most entries are never edited,
// so most carry no `changed` at all: the entry file stays near its old size and speed.
namespace core::vault::entry_ids {

// Whether `value` is an id as the program makes them: 16 lower-case hex digits.
bool is_id(const Json& value);
// 16 lower-case hex digits from 8 random bytes.
std::string new_id();

// Sets a field to a text and, when that changes it, its change time to `now`.
void set_field(Json& entry, const char* field, const std::string& value, qint64 now);

// Gives every entry without a usable id (missing, not an id, or one an earlier entry holds)
// an id derived from its site, user name, vault id and creation time and from its place among
// the entries equal in these, so two machines migrating the same file agree; never from the
// password. Whether anything changed.
bool migrate(Json& entries);
// Whether migrate would change anything: some entry has no usable id of its own. Looks without
// copying or deriving anything, for the usual start that has nothing to migrate.
bool needs_ids(const Json& entries);

} // namespace core::vault::entry_ids
