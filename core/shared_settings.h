#pragma once

#include "core/json.h"

#include <QString>
#include <string>

// config.json as every computer of one vault shares it. In a synced folder each setting the user chooses
// carries its change time in `settings_changed`, so a merge can tell which computer changed it last and a
// setting never flips back and forth between them. A password change keeps the salt it replaced,
// with the time, in `earlier_salts`, so a conflict copy sealed under the earlier password can
// still be opened once that password is given, and stamps `password_changed`.
namespace core::vault::shared_settings {

inline constexpr const char* CHANGED_KEY = "settings_changed";
inline constexpr const char* PASSWORD_CHANGED_KEY = "password_changed";
inline constexpr const char* EARLIER_SALTS_KEY = "earlier_salts";
// The earlier salts kept; the oldest go first.
inline constexpr std::size_t MAX_EARLIER_SALTS = 20;

// Whether `key` is a setting the user chooses (theme, auto-lock, the switches, keys this version
// does not know), as opposed to the password, the lockout, the digest and these bookkeeping keys.
bool is_user_setting(const std::string& key);
// Stamps in `after` the change time `now` of every user setting whose value differs from `before`.
void stamp_changes(const Json& before, Json& after, qint64 now);
// Keeps `old_salt`, replaced at `now`, among the earlier salts, and stamps the password change.
void note_password_change(Json& settings, const QString& old_salt, qint64 now);
// The earlier salts, newest first.
std::vector<QString> earlier_salts(const Json& settings);

} // namespace core::vault::shared_settings
