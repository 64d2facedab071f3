#pragma once

#include "core/json.h"

#include <QString>
#include <array>
#include <cstddef>

// Settings file config.json and the master password.
namespace core::vault {

QString CONFIG_FILE();
QString VAULT_FILE();
QString VAULTGROUPS_FILE();
QString HISTORY_FILE();
QString AUDIT_FILE(); // audit.json, the store's own trail

struct VerifyResult {
    bool ok = false;
    QString message;
    int seconds = 0;
};

void _ensure_dir();
// The settings object; {} when the file is missing. StoreError when it does not parse or is no object.
Json _load_config();
// Stamps the user settings it changes (see shared_settings.h), then writes.
void _save_config(const Json& settings);
// Writes the settings as they are: a merge's result already carries the merged change times.
void save_merged_config(const Json& settings);

QString _hash_password(const QString& password, const QString& salt);
bool has_master_password();
void set_master_password(const QString& password);
VerifyResult verify_master_password(const QString& password);

// The on-off settings, each on when absent or not a boolean. An older version ignores the
// keys it does not know, so each switch is a key of its own.
enum class Switch { auto_clear_clipboard, lock_on_screen_lock, lock_before_sleep, check_for_updates };
const char* switch_key(Switch which);

// What the windows take from config.json, from one reading of it. A hand-edited value of another
// type counts as absent.
struct Settings {
    QString theme = QStringLiteral("dark");
    int auto_lock_minutes = 0;
    std::array<bool, 4> switches{true, true, true, true};

    bool on(Switch which) const { return switches[static_cast<std::size_t>(which)]; }
    bool operator==(const Settings&) const = default;
};
// One reading of config.json; StoreError as for _load_config.
Settings read_settings();
// How many times this process has read config.json: nothing is meant to read it over and over.
std::size_t config_reads();

QString get_theme();
int get_auto_lock_minutes();
// Each setter is a read-change-write of its own key under the data folder's lock, so the keys
// others write in the same file (the digest, the lockout) and keys it does not know survive.
void set_auto_lock_minutes(int minutes);
bool get_switch(Switch which);
// Stores the negation of the stored switch and returns it: the stored value decides, not what a
// window last showed, since another window may have changed it.
bool toggle_switch(Switch which);

bool get_auto_clear_clipboard();
bool toggle_auto_clear_clipboard();

void wipe_all();
void forget_storage_key();

} // namespace core::vault
