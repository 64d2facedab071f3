/*
 * Validates and extracts the parts of imported JSON entries. A caller first takes the list from
 * entries_of, then reads each entry with trimmed_fields, which also rejects anything that is not
 * an object, before asking kept_value for the remaining members. Failures are thrown as
 * StoreError, with the entry's number where one is known.
 */
#include "core/import_fields.h"

#include "core/entry_ids.h"
#include "core/store_error.h"

namespace core::vault::import_fields {

namespace {
struct ImportField {
    const char* key;
    const char* label; // as the error message names it
};
// The order is the order of the array trimmed_fields returns, which callers unpack by position.
constexpr ImportField IMPORT_FIELDS[] = {
    {"site", "site"}, {"username", "user name"}, {"password", "password"}};
} // namespace

// The result refers into `document`, so it must not outlive it.
const Json& entries_of(const Json& document) {
    if (document.is_array())
        return document;
    if (!document.is_object() || !document.contains("entries"))
        throw StoreError(QStringLiteral("Unrecognised file format."));
    const Json& entries = document["entries"];
    if (!entries.is_array())
        throw StoreError(QStringLiteral("The entries in the file are not a list."));
    return entries;
}

std::array<QString, 3> trimmed_fields(const Json& entry, std::size_t number) {
    if (!entry.is_object())
        throw StoreError(QStringLiteral("Entry %1 is not an object.").arg(number));
    std::array<QString, 3> fields;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto found = entry.find(IMPORT_FIELDS[i].key);
        if (found == entry.end())
            continue;
        if (!found->is_string())
            throw StoreError(QStringLiteral("Entry %1: the %2 is not text.")
                                 .arg(number)
                                 .arg(QLatin1String(IMPORT_FIELDS[i].label)));
        // Trimming turns a value of blanks alone into an empty one, the same result as a missing
        // member.
        fields[i] = json::to_qstring(found->get_ref<const std::string&>()).trimmed();
    }
    return fields;
}

Json kept_value(const Json& entry, const char* key, Json fallback, std::size_t number) {
    const auto found = entry.find(key);
    if (found == entry.end())
        return fallback;
    // The bound is checked before the copy; exactly IMPORT_DEPTH levels still pass.
    if (json::depth(*found) > json::IMPORT_DEPTH)
        throw StoreError(QStringLiteral("Entry %1: the %2 is nested more than %3 levels deep.")
                             .arg(number)
                             .arg(QLatin1String(key))
                             .arg(json::IMPORT_DEPTH));
    return *found;
}

// The insert into `held` is both the test and the reservation: when two entries of one file carry
// the same id, the first keeps it and the second gets a new one.
std::string import_id(const Json& entry, std::set<std::string>& held) {
    const auto found = entry.find("id");
    if (found != entry.end() && entry_ids::is_id(*found) && held.insert(found->get<std::string>()).second)
        return found->get<std::string>();
    std::string id;
    // Repeats until the insert succeeds, so a generated id cannot collide with one already held.
    do
        id = entry_ids::new_id();
    while (!held.insert(id).second);
    return id;
}

std::string stored_text(const Json& entry, const char* key) {
    const auto found = entry.find(key);
    return found != entry.end() && found->is_string() ? found->get_ref<const std::string&>() : std::string();
}

} // namespace core::vault::import_fields
