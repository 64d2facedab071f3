#include "core/vault_entries.h"

#include "core/clock.h"
#include "core/crypto.h"
#include "core/json_fields.h"
#include "core/store.h"
#include "core/store_lists.h"
#include "core/vault_audit.h"
#include "core/vault_settings.h"

#include <QFile>

namespace core::vault {

namespace {
const QString ARROW_TO_VAULT = QStringLiteral(" \u2192 vault:");

// Every element must be an object: the index operations edit them in place.
Json read_entries() {
    Json entries = store::read_sealed_list(VAULT_FILE());
    for (const auto& entry : entries)
        if (!entry.is_object())
            throw StoreError(QStringLiteral("vault.json holds an entry that is not an object."));
    return entries;
}

bool in_range(const Json& entries, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < entries.size();
}

// The site as the trail names it; "?" for an entry that has none.
QString site_of(const Json& entry) {
    return json::text(entry, "site", QStringLiteral("?"));
}
} // namespace

Vault::Vault() {
    _ensure_dir();
    _ensure_default_group();
    if (!QFile::exists(VAULT_FILE()))
        _write(Json::array());
    migrate_legacy();
}

void Vault::_write(const Json& entries) const {
    _ensure_dir();
    // The entry file goes first: a failed digest write then shows up as a failed integrity check.
    store::write_sealed(VAULT_FILE(), entries, 4);
    update_integrity_hash(entries);
}

Json Vault::load() const {
    return read_entries();
}

std::vector<IndexedEntry> Vault::load_by_group(const QString& vault_id) const {
    const Json entries = read_entries();
    const std::string wanted = json::to_utf8(vault_id);
    const bool wants_default = vault_id == DEFAULT_VAULT_ID;
    std::vector<IndexedEntry> found;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Json& entry = entries[i];
        if (entry.contains("vault_id") ? json::text_equals(entry, "vault_id", wanted) : wants_default)
            found.push_back({static_cast<int>(i), entry});
    }
    return found;
}

void Vault::save_entry(const QString& site, const QString& username, const QString& password,
                       const QString& vault_id) const {
    Json entries = read_entries();
    entries.push_back(Json{{"site", json::to_utf8(site)},
                           {"username", json::to_utf8(username)},
                           {"password", json::to_utf8(password)},
                           {"vault_id", json::to_utf8(vault_id)},
                           {"created", clock::now_seconds()}});
    _write(entries);
    add_audit(QStringLiteral("SAVE"), site + ARROW_TO_VAULT + vault_id);
}

void Vault::update_entry(int index, const QString& site, const QString& username,
                         const QString& password) const {
    Json entries = read_entries();
    if (!in_range(entries, index))
        return;
    Json& entry = entries[static_cast<std::size_t>(index)];
    entry["site"] = json::to_utf8(site);
    entry["username"] = json::to_utf8(username);
    entry["password"] = json::to_utf8(password);
    _write(entries);
    add_audit(QStringLiteral("EDIT"), site);
}

void Vault::move_entry(int index, const QString& new_vault_id) const {
    Json entries = read_entries();
    if (!in_range(entries, index))
        return;
    Json& entry = entries[static_cast<std::size_t>(index)];
    const QString site = site_of(entry);
    entry["vault_id"] = json::to_utf8(new_vault_id);
    _write(entries);
    add_audit(QStringLiteral("MOVE"), site + ARROW_TO_VAULT + new_vault_id);
}

void Vault::delete_entry(int index) const {
    Json entries = read_entries();
    if (!in_range(entries, index))
        return;
    const QString site = site_of(entries[static_cast<std::size_t>(index)]);
    entries.erase(static_cast<std::size_t>(index));
    _write(entries);
    add_audit(QStringLiteral("DELETE"), site);
}

void Vault::migrate_legacy() const {
    Json entries = read_entries();
    bool changed = false;
    for (auto& entry : entries) {
        if (!entry.contains("vault_id")) {
            entry["vault_id"] = json::to_utf8(DEFAULT_VAULT_ID);
            changed = true;
        }
    }
    if (changed)
        _write(entries);
}

QString _vault_hash(const Json& entries) {
    const SecretString canonical = json::dump_canonical_secret(entries); // every password in clear
    return crypto::sha256_hex(
        QByteArray::fromRawData(canonical.data(), static_cast<qsizetype>(canonical.size())));
}

void update_integrity_hash(const Json& entries) {
    Json settings = _load_config();
    settings["vault_integrity_hash"] = json::to_utf8(_vault_hash(entries));
    _save_config(settings);
}

bool check_integrity() {
    try {
        const Json settings = _load_config();
        const auto stored = settings.find("vault_integrity_hash");
        if (stored == settings.end())
            return true;
        // A digest edited into another type no longer vouches for anything.
        if (!stored->is_string())
            return false;
        const auto& digest = stored->get_ref<const std::string&>();
        if (digest.empty() || !QFile::exists(VAULT_FILE()))
            return true;
        return json::to_utf8(_vault_hash(store::read_sealed(VAULT_FILE()))) == digest;
    } catch (const StoreError&) {
        return false;
    }
}

} // namespace core::vault
