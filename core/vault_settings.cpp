#include "core/vault_settings.h"

#include "core/clock.h"
#include "core/crypto.h"
#include "core/deletions.h"
#include "core/error_report.h"
#include "core/folder_lock.h"
#include "core/folder_trust.h"
#include "core/import_journal.h"
#include "core/password_change.h"
#include "core/shared_settings.h"
#include "core/store.h"
#include "core/sync_merge.h"
#include "core/wiped_stack_thread.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <climits>
#include <cmath>
#include <openssl/crypto.h>

namespace core::vault {

namespace {

constexpr int PBKDF2_ITERATIONS = 260000;
constexpr int MAX_ATTEMPTS = 5;
constexpr double LOCKOUT_SECONDS = 30.0;

// Typed reads of a settings member; a hand-edited value of another type counts as absent.
qint64 integer_setting(const Json& settings, const char* key, qint64 fallback) {
    const auto it = settings.find(key);
    return it != settings.end() && it->is_number_integer() ? it->get<qint64>() : fallback;
}

double number_setting(const Json& settings, const char* key) {
    const auto it = settings.find(key);
    return it != settings.end() && it->is_number() ? it->get<double>() : 0.0;
}

bool switch_setting(const Json& settings, Switch which) {
    const auto it = settings.find(switch_key(which));
    return it != settings.end() && it->is_boolean() ? it->get<bool>() : true;
}

Settings settings_of(const Json& settings) {
    Settings read;
    read.theme = json::text(settings, "theme", read.theme);
    read.auto_lock_minutes = static_cast<int>(integer_setting(settings, "auto_lock_minutes", 0));
    for (std::size_t which = 0; which < read.switches.size(); ++which)
        read.switches[which] = switch_setting(settings, static_cast<Switch>(which));
    return read;
}

std::size_t& reads() {
    static std::size_t count = 0;
    return count;
}

bool same_text(const QString& a, const std::string& b) {
    const QByteArray bytes = a.toUtf8();
    return static_cast<std::size_t>(bytes.size()) == b.size() &&
           CRYPTO_memcmp(bytes.constData(), b.data(), b.size()) == 0;
}

// The verification hash and its salt are text; anything else in their place makes the file as
// unreadable as one that does not parse, since reading it as absent would offer a new password.
void check_credentials(const Json& settings) {
    for (const char* key : {"password_hash", "salt"}) {
        const auto found = settings.find(key);
        if (found != settings.end() && !found->is_string())
            throw StoreError(
                QStringLiteral("config.json holds a %1 that is not text.").arg(QLatin1String(key)));
    }
}

} // namespace

QString CONFIG_FILE() {
    return store::data_file(QStringLiteral("config.json"));
}
QString VAULT_FILE() {
    return store::data_file(QStringLiteral("vault.json"));
}
QString VAULTGROUPS_FILE() {
    return store::data_file(QStringLiteral("vaultgroups.json"));
}
QString HISTORY_FILE() {
    return store::data_file(QStringLiteral("history.json"));
}
QString AUDIT_FILE() {
    return store::data_file(QStringLiteral("audit.json"));
}

void _ensure_dir() {
    store::ensure_data_dir();
}

// A config.json that is damaged is never read as empty: it holds the only copy of the
// verification hash, and an empty reading would start first-run mode and overwrite it.
Json _load_config() {
    const QString path = CONFIG_FILE();
    if (!QFile::exists(path))
        return Json::object();
    ++reads();
    Json settings = store::read_json_file(path);
    if (!settings.is_object())
        throw StoreError(QStringLiteral("config.json does not hold a settings object."));
    check_credentials(settings);
    return settings;
}

void _save_config(const Json& settings) {
    // In a synced folder the settings this write changes carry the time, so a merge with another
    // computer's copy knows which side changed them last. Elsewhere the file stays as it was.
    Json stamped = settings;
    if (store::in_synced_folder() && QFile::exists(CONFIG_FILE())) {
        try {
            shared_settings::stamp_changes(store::read_json_file(CONFIG_FILE()), stamped,
                                           clock::now_seconds());
        } catch (const StoreError&) {
            shared_settings::stamp_changes(Json::object(), stamped, clock::now_seconds());
        }
    }
    save_merged_config(stamped);
}

void save_merged_config(const Json& settings) {
    _ensure_dir();
    store::write_json_file(CONFIG_FILE(), settings, 4);
}

QString _hash_password(const QString& password, const QString& salt) {
    return crypto::pbkdf2_sha256_hex(password.toUtf8(), salt.toUtf8(), PBKDF2_ITERATIONS);
}

bool has_master_password() {
    if (!QFile::exists(CONFIG_FILE()))
        return false;
    return !json::text(_load_config(), "password_hash").isEmpty();
}

void set_master_password(const QString& password) {
    store::require_trusted_data_dir();
    _load_config(); // a damaged file fails here, before the slow derivations
    const QString salt = crypto::random_hex(32);
    const QString hash = _hash_password(password, salt);
    const crypto::Key new_key = crypto::derive_storage_key(password.toUtf8(), salt.toUtf8());

    const store::FolderLock lock;
    Json settings = _load_config();
    if (store::has_storage_key()) {
        // A key the folder has moved on from opens none of its files: re-sealing with it would
        // leave them under a salt that is gone.
        store::check_key_is_current();
    } else if (!json::text(settings, "salt").isEmpty() && sealed_files_exist()) {
        // Without the key of the present password its files could never be re-sealed: a new salt
        // would lose them. Only the wipe starts again over them.
        throw StoreError(
            QStringLiteral("The data folder holds files sealed under the present master password. "
                           "Unlock it, or wipe the vault to start again."));
    }
    const QString old_salt = json::text(settings, "salt");
    settings["password_hash"] = json::to_utf8(hash);
    settings["salt"] = json::to_utf8(salt);
    settings["failed_attempts"] = 0;
    settings["lockout_until"] = 0;
    if (store::in_synced_folder())
        shared_settings::note_password_change(settings, old_salt, clock::now_seconds());

    if (store::has_storage_key()) {
        change_storage_key(settings, store::storage_key(), new_key);
    } else {
        _save_config(settings);
        store::hold_storage_key(new_key, salt);
    }
}

VerifyResult verify_master_password(const QString& password) {
    store::require_trusted_data_dir();
    // The password checked is the one changed last on any computer of a synced folder. A copy
    // that cannot be merged stays for the merge after the unlock to report.
    try {
        sync::merge_settings_copies();
    } catch (const StoreError&) {
    }
    Json settings = _load_config();
    const double now = clock::now();
    const double lockout_until = number_setting(settings, "lockout_until");
    if (lockout_until != 0.0 && now < lockout_until) {
        // A hand-edited deadline far away must not overflow the count of seconds.
        const int seconds = static_cast<int>(std::trunc(std::min(lockout_until - now, double(INT_MAX))));
        return {false, QStringLiteral("Too many attempts. Try again in %1s.").arg(seconds), seconds};
    }

    const QString salt = json::text(settings, "salt");
    const QString stored_hash = json::text(settings, "password_hash");
    if (salt.isEmpty() || stored_hash.isEmpty())
        return {false, QStringLiteral("No master password set."), 0};

    // Both derivations start from the password alone, so the check runs beside the storage key's
    // instead of before it; a failed check wipes that key unused. An attacker's cost is the same.
    // Each runs on a thread whose stack is wiped when it ends, so no copy of the key stays behind.
    QByteArray password_utf8 = password.toUtf8();
    QString hash;
    crypto::Key key;
    {
        WipedStackThread check([&] { hash = _hash_password(password, salt); });
        WipedStackThread derive([&] { key = crypto::derive_storage_key(password_utf8, salt.toUtf8()); });
        check.join();
        derive.join();
    }
    crypto::wipe(password_utf8);
    if (same_text(hash, json::to_utf8(stored_hash))) {
        // Written only when something changes, so a read-only copy of the folder still opens.
        if (integer_setting(settings, "failed_attempts", 0) != 0 || lockout_until != 0.0) {
            const store::FolderLock lock;
            settings = _load_config();
            settings["failed_attempts"] = 0;
            settings["lockout_until"] = 0;
            _save_config(settings);
        }
        store::hold_storage_key(key, salt);
        finish_interrupted_change(key);
        if (const auto problem = finish_interrupted_import())
            report_error(*problem);
        return {true, QString(), 0};
    }

    key.wipe();
    // Counted on the file as it stands now: another window may have counted meanwhile.
    const store::FolderLock lock;
    settings = _load_config();
    const qint64 attempts =
        std::min(integer_setting(settings, "failed_attempts", 0), qint64{MAX_ATTEMPTS}) + 1;
    settings["failed_attempts"] = attempts;
    if (attempts >= MAX_ATTEMPTS) {
        settings["lockout_until"] = now + LOCKOUT_SECONDS;
        settings["failed_attempts"] = 0;
        _save_config(settings);
        return {false, QStringLiteral("5 failed attempts. Locked for 30 seconds."), 30};
    }
    _save_config(settings);
    return {false, QStringLiteral("Incorrect password. %1 attempt(s) left.").arg(MAX_ATTEMPTS - attempts), 0};
}

std::size_t config_reads() {
    return reads();
}

Settings read_settings() {
    return settings_of(_load_config());
}

QString get_theme() {
    return read_settings().theme;
}

int get_auto_lock_minutes() {
    return read_settings().auto_lock_minutes;
}

void set_auto_lock_minutes(int minutes) {
    const store::FolderLock lock;
    Json settings = _load_config();
    settings["auto_lock_minutes"] = minutes;
    _save_config(settings);
}

const char* switch_key(Switch which) {
    switch (which) {
    case Switch::auto_clear_clipboard:
        return "auto_clear_clipboard";
    case Switch::lock_on_screen_lock:
        return "lock_on_screen_lock";
    case Switch::lock_before_sleep:
        return "lock_before_sleep";
    case Switch::check_for_updates:
        return "check_for_updates";
    }
    return "";
}

bool get_switch(Switch which) {
    return switch_setting(_load_config(), which);
}

bool toggle_switch(Switch which) {
    const store::FolderLock lock;
    Json settings = _load_config();
    const bool next = !switch_setting(settings, which);
    settings[switch_key(which)] = next;
    _save_config(settings);
    return next;
}

bool get_auto_clear_clipboard() {
    return get_switch(Switch::auto_clear_clipboard);
}

bool toggle_auto_clear_clipboard() {
    return toggle_switch(Switch::auto_clear_clipboard);
}

void wipe_all() {
    if (!QFileInfo(store::data_dir()).isDir())
        return;
    const store::FolderLock lock;
    // The deletion record and an interrupted import go with the entries they speak of.
    for (const QString& path : {VAULT_FILE(), deletions::DELETED_FILE(), IMPORT_JOURNAL_FILE(),
                                VAULTGROUPS_FILE(), CONFIG_FILE(), HISTORY_FILE()}) {
        QFile file(path);
        if (file.exists() && !file.remove())
            throw StoreError(
                QStringLiteral("Cannot delete %1: %2").arg(QFileInfo(path).fileName(), file.errorString()));
    }
}

void forget_storage_key() {
    store::forget_storage_key();
}

} // namespace core::vault
