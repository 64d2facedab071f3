#include "core/vault_entries.h"

#include "core/clock.h"
#include "core/deletions.h"
#include "core/entry_ids.h"
#include "core/folder_lock.h"
#include "core/import_journal.h"
#include "core/json_fields.h"
#include "core/sealed_cache.h"
#include "core/store.h"
#include "core/store_lists.h"
#include "core/vault_audit.h"
#include "core/vault_settings.h"

#include <QFile>

namespace core::vault {

namespace {
const QString ARROW_TO_VAULT = QStringLiteral(" \u2192 vault:");

// Every element must be an object: the actions edit them in place.
std::shared_ptr<const Json> shared_entries() {
    finish_interrupted_import(); // vaults and notes of an interrupted import may stand without its entries
    auto entries = store::read_sealed_list_cached(VAULT_FILE());
    for (const auto& entry : *entries)
        if (!entry.is_object())
            throw StoreError(QStringLiteral("vault.json holds an entry that is not an object."));
    return entries;
}

// A copy to change and write back.
Json read_entries() {
    return *shared_entries();
}

// The trail's record of a change that has landed. The change is done whatever becomes of the
// record, so a trail that cannot be written (a full disk) does not report a saved entry as failed.
void record_done(const QString& action, const QString& detail) {
    try {
        add_audit(action, detail);
    } catch (const StoreError&) {
    }
}

// The site as the trail names it; "?" for an entry that has none.
QString site_of(const Json& entry) {
    return json::text(entry, "site", QStringLiteral("?"));
}

// Where the entry with `id` stands, and whether it is still what the caller showed.
struct Located {
    EntryOutcome outcome = EntryOutcome::gone;
    std::size_t position = 0;
};

Located locate(const Json& entries, const QString& id, const Json& shown) {
    const std::string wanted = json::to_utf8(id);
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (json::text_equals(entries[i], "id", wanted))
            return {entries[i] == shown ? EntryOutcome::done : EntryOutcome::changed, i};
    return {};
}

struct DetailKey {
    const char* key;
    QString EntryDetails::*member;
};
constexpr DetailKey DETAIL_KEYS[] = {
    {"url", &EntryDetails::url}, {"notes", &EntryDetails::notes}, {"totp", &EntryDetails::totp}};

void set_texts(Json& entry, const QString& site, const QString& username, const QString& password,
               qint64 now) {
    entry_ids::set_field(entry, "site", json::to_utf8(site), now);
    entry_ids::set_field(entry, "username", json::to_utf8(username), now);
    entry_ids::set_field(entry, "password", json::to_utf8(password), now);
}

// Sets a detail, or removes its key when the text is empty; either marks its change time.
void set_detail(Json& entry, const char* key, const QString& value, qint64 now) {
    if (!value.isEmpty()) {
        entry_ids::set_field(entry, key, json::to_utf8(value), now);
        return;
    }
    if (entry.erase(key) == 0)
        return;
    Json& times = entry["changed"];
    if (!times.is_object())
        times = Json::object();
    times[key] = now;
}

void set_details(Json& entry, const EntryDetails& details, qint64 now) {
    for (const auto& [key, member] : DETAIL_KEYS)
        set_detail(entry, key, details.*member, now);
}

bool needs_migration(const Json& entries) {
    for (const auto& entry : entries)
        if (!entry.contains("vault_id"))
            return true;
    return entry_ids::needs_ids(entries);
}

// Entries of earlier versions gain `vault_id`, then `id` and `changed`.
bool migrated(Json& entries) {
    bool changed = false;
    for (auto& entry : entries) {
        if (!entry.contains("vault_id")) {
            entry["vault_id"] = json::to_utf8(DEFAULT_VAULT_ID);
            changed = true;
        }
    }
    return entry_ids::migrate(entries) || changed;
}
} // namespace

EntryDetails details_of(const Json& entry) {
    EntryDetails details;
    for (const auto& [key, member] : DETAIL_KEYS)
        details.*member = json::text(entry, key);
    return details;
}

QString outcome_message(EntryOutcome outcome) {
    switch (outcome) {
    case EntryOutcome::done:
        return {};
    case EntryOutcome::gone:
        return QStringLiteral("This entry was deleted elsewhere; the list has been refreshed.");
    case EntryOutcome::changed:
        return QStringLiteral("This entry was changed elsewhere after it was shown here, so nothing was "
                              "changed. The list has been refreshed: look at the entry again and retry.");
    }
    return {};
}

Vault::Vault(Opening opening) {
    if (opening == Opening::now)
        open();
}

void Vault::open() const {
    _ensure_dir();
    _ensure_default_group();
    if (!QFile::exists(VAULT_FILE())) {
        const store::FolderLock lock;
        // Another window may have made it since the look above.
        if (!QFile::exists(VAULT_FILE()))
            _write(Json::array());
    }
    migrate_legacy();
}

void Vault::_write(const Json& entries) const {
    const store::FolderLock lock;
    _ensure_dir();
    store::check_key_is_current();
    write_entries_with_digest(entries, store::seal_json(VAULT_FILE(), entries, 4));
}

Json Vault::load() const {
    return read_entries();
}

std::shared_ptr<const Json> Vault::load_shared() const {
    return shared_entries();
}

Json Vault::load_by_group(const QString& vault_id) const {
    const std::string wanted = json::to_utf8(vault_id);
    const bool wants_default = vault_id == DEFAULT_VAULT_ID;
    Json found = Json::array();
    for (auto& entry : read_entries())
        if (entry.contains("vault_id") ? json::text_equals(entry, "vault_id", wanted) : wants_default)
            found.push_back(std::move(entry));
    return found;
}

QString Vault::save_entry(const QString& site, const QString& username, const QString& password,
                          const QString& vault_id, const EntryDetails& details) const {
    const store::FolderLock lock;
    Json entries = read_entries();
    const qint64 now = clock::now_seconds();
    Json entry{{"site", json::to_utf8(site)},
               {"username", json::to_utf8(username)},
               {"password", json::to_utf8(password)},
               {"vault_id", json::to_utf8(vault_id)},
               {"created", now}};
    const std::string id = entry_ids::new_id();
    entry["id"] = id;
    for (const auto& [key, member] : DETAIL_KEYS)
        if (const QString& value = details.*member; !value.isEmpty())
            entry[key] = json::to_utf8(value);
    entries.push_back(std::move(entry));
    _write(entries);
    record_done(QStringLiteral("SAVE"), site + ARROW_TO_VAULT + vault_id);
    return json::to_qstring(id);
}

FoundEntry Vault::find_entry(const QString& id, const Json& shown) const {
    Json entries = read_entries();
    const Located at = locate(entries, id, shown);
    if (at.outcome == EntryOutcome::gone)
        return {};
    return {at.outcome, std::move(entries[at.position])};
}

EntryOutcome Vault::update_entry(const QString& id, const Json& shown, const QString& site,
                                 const QString& username, const QString& password) const {
    return _change_entry(id, shown, [&](Json& entry) {
        set_texts(entry, site, username, password, clock::now_seconds());
        return std::pair(QStringLiteral("EDIT"), site);
    });
}

EntryOutcome Vault::update_entry(const QString& id, const Json& shown, const QString& site,
                                 const QString& username, const QString& password,
                                 const EntryDetails& details) const {
    return _change_entry(id, shown, [&](Json& entry) {
        const qint64 now = clock::now_seconds();
        set_texts(entry, site, username, password, now);
        set_details(entry, details, now);
        return std::pair(QStringLiteral("EDIT"), site);
    });
}

EntryOutcome Vault::move_entry(const QString& id, const Json& shown, const QString& new_vault_id) const {
    return _change_entry(id, shown, [&](Json& entry) {
        entry_ids::set_field(entry, "vault_id", json::to_utf8(new_vault_id), clock::now_seconds());
        return std::pair(QStringLiteral("MOVE"), site_of(entry) + ARROW_TO_VAULT + new_vault_id);
    });
}

EntryOutcome Vault::_change_entry(const QString& id, const Json& shown,
                                  const std::function<std::pair<QString, QString>(Json&)>& change) const {
    const store::FolderLock lock;
    Json entries = read_entries();
    const Located at = locate(entries, id, shown);
    if (at.outcome != EntryOutcome::done)
        return at.outcome;
    const auto [action, detail] = change(entries[at.position]);
    _write(entries);
    record_done(action, detail);
    return EntryOutcome::done;
}

EntryOutcome Vault::delete_entry(const QString& id, const Json& shown) const {
    const store::FolderLock lock;
    Json entries = read_entries();
    const Located at = locate(entries, id, shown);
    if (at.outcome != EntryOutcome::done)
        return at.outcome;
    const QString site = site_of(entries[at.position]);
    // Recorded first: should the entry file's write fail, a record of a deletion that did not
    // happen loses nothing, while a deletion without its record could come back from a copy.
    deletions::record(deletions::Kind::entry, {json::to_utf8(id)});
    entries.erase(at.position);
    _write(entries);
    record_done(QStringLiteral("DELETE"), site);
    return EntryOutcome::done;
}

void Vault::migrate_legacy() const {
    // Looked at without the lock first: the usual start has nothing to migrate and writes nothing,
    // and the entries it read are those the list shows next.
    if (!needs_migration(*shared_entries()))
        return;
    const store::FolderLock lock;
    Json entries = read_entries();
    if (migrated(entries))
        _write(entries);
}

} // namespace core::vault
