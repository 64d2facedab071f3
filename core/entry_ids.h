#pragma once

#include "core/json.h"

#include <QtGlobal>
#include <array>
#include <string>

// The identity of an entry and the change time of each of its fields, kept as the keys `id` and
// `changed` after the five an entry has always had:
//   "id": "3f9c2a7be41d0c55", "changed": {"site": t, "username": t, "password": t, "vault_id": t}
namespace core::vault::entry_ids {

// The fields that carry a change time, in the order written.
inline constexpr std::array<const char*, 4> CHANGED_FIELDS = {"site", "username", "password", "vault_id"};

// Whether `value` is an id as the program makes them: 16 lower-case hex digits.
bool is_id(const Json& value);
// 16 lower-case hex digits from 8 random bytes.
std::string new_id();

// A new entry's `id` and `changed` (every field at `now`), appended to it.
void add_identity(Json& entry, const std::string& id, qint64 now);
// Sets a field to a text and, when that changes it, its change time to `now`.
void set_field(Json& entry, const char* field, const std::string& value, qint64 now);

// Gives every entry without a usable id (missing, not an id, or one an earlier entry holds)
// an id derived from its site, user name, vault id and creation time and from its place among
// the entries equal in these, so two machines migrating the same file agree; never from the
// password. Missing change times become the entry's `created` (0 when it is no integer).
// Whether anything changed.
bool migrate(Json& entries);

} // namespace core::vault::entry_ids
