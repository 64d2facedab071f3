/*
 * Keeps the bookkeeping in the settings that lets computers sharing a vault merge them.
 * stamp_changes compares two states and writes change times into the later one;
 * note_password_change adds the replaced salt to a capped list, which earlier_salts reads back in
 * reverse. They work on the Json they are given and leave loading and saving to the caller.
 */
#include "core/shared_settings.h"

#include <algorithm>
#include <array>

namespace core::vault::shared_settings {

namespace {
// What is not a user setting: each of these has its own merge rule.
constexpr std::array<const char*, 9> OWN_RULES = {
    "password_hash",           "salt",      "failed_attempts",    "lockout_until",  "vault_integrity_hash",
    "vault_integrity_pending", CHANGED_KEY, PASSWORD_CHANGED_KEY, EARLIER_SALTS_KEY};
} // namespace

// A key outside OWN_RULES counts as a user setting, so a new bookkeeping key has to be listed
// there or it gets stamped as one.
bool is_user_setting(const std::string& key) {
    return std::none_of(OWN_RULES.begin(), OWN_RULES.end(), [&key](const char* own) { return key == own; });
}

void stamp_changes(const Json& before, Json& after, qint64 now) {
    if (!after.is_object())
        return;
    // Gathered apart, so that `after` gains no members while it is being iterated.
    Json stamps = Json::object();
    for (const auto& [key, value] : after.items()) {
        if (!is_user_setting(key))
            continue;
        const auto old = before.find(key); // end() also for a `before` that is no object
        if (old == before.end() || *old != value)
            stamps[key] = now;
    }
    if (stamps.empty())
        return;
    Json& times = after[CHANGED_KEY];
    if (!times.is_object())
        times = Json::object();
    for (const auto& [key, at] : stamps.items())
        times[key] = at;
}

void note_password_change(Json& settings, const QString& old_salt, qint64 now) {
    settings[PASSWORD_CHANGED_KEY] = now;
    // With no salt to keep, the change itself is still stamped.
    if (old_salt.isEmpty())
        return;
    Json& salts = settings[EARLIER_SALTS_KEY];
    if (!salts.is_array())
        salts = Json::array();
    salts.push_back(Json{{"salt", json::to_utf8(old_salt)}, {"replaced", now}});
    // New salts go to the end, so the surplus comes off the front: with 21 held, 21 - 20 = 1 is
    // dropped.
    if (salts.size() > MAX_EARLIER_SALTS)
        salts.erase(salts.begin(), salts.begin() + std::ptrdiff_t(salts.size() - MAX_EARLIER_SALTS));
}

std::vector<QString> earlier_salts(const Json& settings) {
    std::vector<QString> salts;
    const auto found = settings.find(EARLIER_SALTS_KEY);
    if (found == settings.end() || !found->is_array())
        return salts;
    // Stored oldest first; inserting at the front turns a, b, c into c, b, a. A record without a
    // salt text is passed over.
    for (const auto& record : *found)
        if (const QString salt = json::text(record, "salt"); !salt.isEmpty())
            salts.insert(salts.begin(), salt);
    return salts;
}

} // namespace core::vault::shared_settings
