#include "core/vault_settings.h"

#include "core/clock.h"
#include "core/crypto.h"
#include "core/notes.h"
#include "core/store.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <climits>
#include <cmath>
#include <openssl/crypto.h>
#include <optional>
#include <vector>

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

bool same_text(const QString& a, const std::string& b) {
    const QByteArray bytes = a.toUtf8();
    return static_cast<std::size_t>(bytes.size()) == b.size() &&
           CRYPTO_memcmp(bytes.constData(), b.data(), b.size()) == 0;
}

// A sealed file's text re-sealed under a new key, kept with the file's old bytes so a
// failed password change can put everything back.
struct Resealed {
    QString path;
    QByteArray old_bytes;
    QByteArray new_bytes;
};

std::vector<Resealed> reseal_all(const crypto::Key& old_key, const crypto::Key& new_key) {
    std::vector<Resealed> files;
    for (const QString& path : {VAULT_FILE(), HISTORY_FILE(), notes::NOTES_FILE()}) {
        if (!QFile::exists(path))
            continue;
        const QByteArray old_bytes = store::read_file(path);
        QByteArray text;
        try {
            text = store::open_sealed_text(path, old_key);
        } catch (const StoreError&) {
            continue; // a file the old key does not open stays as it is
        }
        const QByteArray name = QFileInfo(path).fileName().toUtf8();
        files.push_back({path, old_bytes, crypto::seal(new_key, text, name)});
        OPENSSL_cleanse(text.data(), static_cast<std::size_t>(text.size()));
    }
    return files;
}

// Writes the new settings and the re-sealed files as one change: when a write fails, what was
// already written is put back, so the files never end up sealed under a key no password gives.
void commit_password_change(const Json& settings, const std::vector<Resealed>& files) {
    const QString config = CONFIG_FILE();
    const std::optional<QByteArray> old_config =
        QFile::exists(config) ? std::optional(store::read_file(config)) : std::nullopt;
    _save_config(settings);
    std::size_t written = 0;
    try {
        for (; written < files.size(); ++written)
            store::write_file(files[written].path, files[written].new_bytes);
    } catch (const StoreError&) {
        try {
            for (std::size_t i = 0; i < written; ++i)
                store::write_file(files[i].path, files[i].old_bytes);
            if (old_config)
                store::write_file(config, *old_config);
            else
                QFile::remove(config);
        } catch (const StoreError&) {
            // The original error says what went wrong first; it is the one reported.
        }
        throw;
    }
}

} // namespace

QString DATA_DIR() {
    return store::data_dir();
}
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
    Json settings = store::read_json_file(path);
    if (!settings.is_object())
        throw StoreError(QStringLiteral("config.json does not hold a settings object."));
    return settings;
}

void _save_config(const Json& settings) {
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
    const QString salt = crypto::random_hex(32);
    const QString hash = _hash_password(password, salt);
    Json settings = _load_config();
    settings["password_hash"] = json::to_utf8(hash);
    settings["salt"] = json::to_utf8(salt);
    settings["failed_attempts"] = 0;
    settings["lockout_until"] = 0;

    const crypto::Key new_key = crypto::derive_storage_key(password.toUtf8(), salt.toUtf8());
    const std::vector<Resealed> files =
        store::has_storage_key() ? reseal_all(store::storage_key(), new_key) : std::vector<Resealed>{};
    commit_password_change(settings, files);
    store::hold_storage_key(new_key);
}

VerifyResult verify_master_password(const QString& password) {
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

    if (same_text(_hash_password(password, salt), json::to_utf8(stored_hash))) {
        settings["failed_attempts"] = 0;
        settings["lockout_until"] = 0;
        _save_config(settings);
        store::hold_storage_key(crypto::derive_storage_key(password.toUtf8(), salt.toUtf8()));
        return {true, QString(), 0};
    }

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

// The card's border animation asks for the theme 25 times a second, so the answer is kept and
// config.json parsed again only when the file on disk has changed. Nothing else is kept: the
// lockout and password settings are always read afresh.
QString get_theme() {
    struct Reading {
        QString path;
        store::FileStamp stamp;
        QString theme;
    };
    static std::optional<Reading> last;
    const QString path = CONFIG_FILE();
    const std::optional<store::FileStamp> stamp = store::file_stamp(path);
    if (stamp && last && last->path == path && last->stamp == *stamp)
        return last->theme;
    const QString theme = json::text(_load_config(), "theme", QStringLiteral("dark"));
    if (stamp)
        last = Reading{path, *stamp, theme};
    return theme;
}

int get_auto_lock_minutes() {
    return static_cast<int>(integer_setting(_load_config(), "auto_lock_minutes", 0));
}

void set_auto_lock_minutes(int minutes) {
    Json settings = _load_config();
    settings["auto_lock_minutes"] = minutes;
    _save_config(settings);
}

bool get_auto_clear_clipboard() {
    const Json settings = _load_config();
    const auto it = settings.find("auto_clear_clipboard");
    return it != settings.end() && it->is_boolean() ? it->get<bool>() : true;
}

void wipe_all() {
    for (const QString& path : {VAULT_FILE(), VAULTGROUPS_FILE(), CONFIG_FILE(), HISTORY_FILE()}) {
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
