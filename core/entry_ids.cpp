#include "core/entry_ids.h"

#include "core/crypto.h"

#include <map>
#include <set>
#include <string_view>
#include <unordered_set>

namespace core::vault::entry_ids {

namespace {

constexpr std::size_t ID_DIGITS = 16;
// Changing the label changes every derived id: it is part of the stored format.
const char* const DERIVATION_LABEL = "QuillVane entry id 1";

Json member_or_null(const Json& entry, const char* key) {
    const auto found = entry.find(key);
    return found != entry.end() ? *found : Json();
}

// The fields an id is derived from, as one unambiguous text.
std::string identity_text(const Json& entry) {
    return json::dump_canonical(
        Json::array({member_or_null(entry, "site"), member_or_null(entry, "username"),
                     member_or_null(entry, "vault_id"), member_or_null(entry, "created")}));
}

// `attempt` only moves past an id some other entry already holds.
std::string derived_id(const std::string& identity, int place, int attempt) {
    const std::string text = json::dump_canonical(Json::array({DERIVATION_LABEL, identity, place, attempt}));
    return json::to_utf8(crypto::sha256_hex(QByteArray::fromStdString(text)).left(int(ID_DIGITS)));
}

} // namespace

bool is_id(const Json& value) {
    if (!value.is_string())
        return false;
    const auto& text = value.get_ref<const std::string&>();
    if (text.size() != ID_DIGITS)
        return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

std::string new_id() {
    return json::to_utf8(crypto::random_hex(int(ID_DIGITS / 2)));
}

void set_field(Json& entry, const char* field, const std::string& value, qint64 now) {
    const auto found = entry.find(field);
    if (found != entry.end() && found->is_string() && found->get_ref<const std::string&>() == value)
        return;
    entry[field] = value;
    Json& times = entry["changed"];
    if (!times.is_object())
        times = Json::object();
    times[field] = now;
}

bool migrate(Json& entries) {
    // Every id already held counts, also those of later entries, so no derived id repeats one.
    std::set<std::string> held;
    std::vector<bool> needs_id(entries.size(), false);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Json id = member_or_null(entries[i], "id");
        needs_id[i] = !is_id(id) || !held.insert(id.get<std::string>()).second;
    }
    bool changed = false;
    std::map<std::string, int> places; // entries seen so far with the same identity text
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Json& entry = entries[i];
        const std::string identity = identity_text(entry);
        const int place = places[identity]++;
        if (needs_id[i]) {
            std::string id;
            for (int attempt = 0; id.empty() || held.count(id); ++attempt)
                id = derived_id(identity, place, attempt);
            held.insert(id);
            entry["id"] = id;
            changed = true;
        }
    }
    return changed;
}

bool needs_ids(const Json& entries) {
    std::unordered_set<std::string_view> held;
    held.reserve(entries.size());
    for (const Json& entry : entries) {
        const auto found = entry.find("id");
        if (found == entry.end() || !is_id(*found) ||
            !held.insert(found->get_ref<const std::string&>()).second)
            return true;
    }
    return false;
}

} // namespace core::vault::entry_ids
