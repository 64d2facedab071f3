/*
 * Keeps the list of vaults as a JSON array in the file named by VAULTGROUPS_FILE(). Reads pass
 * through _load_groups, which first finishes an interrupted import, and writes pass through
 * _save_groups, which first makes sure the data folder exists. Public lookups also put the default
 * vault in place when it is missing. The operations that change the list hold the folder lock from
 * their read to their write, so a change made by another holder in between is not overwritten.
 * Deleting a vault also rewrites the entry store, because its entries move to the default vault.
 */
#include "core/vault_groups.h"

#include "core/clock.h"
#include "core/crypto.h"
#include "core/deletions.h"
#include "core/entry_ids.h"
#include "core/folder_lock.h"
#include "core/import_journal.h"
#include "core/json_fields.h"
#include "core/store.h"
#include "core/store_lists.h"
#include "core/vault_entries.h"
#include "core/vault_settings.h"

namespace core::vault {

// A vault's `changed` follows the keys it has always had; a vault of an earlier version without
// one counts as changed when it was made.
Json new_group(const QString& id, const QString& name, const QString& description, const QString& avatar) {
    // The clock is read once, so `created` and `changed` are equal in a new vault.
    const qint64 now = clock::now_seconds();
    return Json{{"id", json::to_utf8(id)},
                {"name", json::to_utf8(name)},
                {"description", json::to_utf8(description)},
                {"avatar", json::to_utf8(avatar)},
                {"created", now},
                {"changed", now}};
}

namespace {

Json reserved_group() {
    return new_group(DEFAULT_VAULT_ID, DEFAULT_VAULT_NAME, DEFAULT_VAULT_DESCRIPTION, DEFAULT_VAULT_AVATAR);
}

bool has_id(const Json& groups, const std::string& id) {
    for (const auto& group : groups)
        if (json::text_equals(group, "id", id))
            return true;
    return false;
}
} // namespace

const QStringList& DEFAULT_AVATARS() {
    static const QStringList avatars{
        QStringLiteral("\U0001F511"), QStringLiteral("\U0001F6E1\uFE0F"), QStringLiteral("\U0001F4BC"),
        QStringLiteral("\U0001F3E0"), QStringLiteral("\U0001F3AE"),       QStringLiteral("\U0001F310"),
        QStringLiteral("\U0001F4B3"), QStringLiteral("\U0001F4F1"),       QStringLiteral("\U0001F512"),
        QStringLiteral("\u2B50"),     QStringLiteral("\U0001F680"),       QStringLiteral("\U0001F3AF"),
    };
    return avatars;
}

Json _load_groups() {
    finish_interrupted_import(); // an interrupted import may have made vaults whose entries wait
    return store::read_json_list(VAULTGROUPS_FILE());
}

void _save_groups(const Json& groups) {
    _ensure_dir();
    store::write_json_file(VAULTGROUPS_FILE(), groups, 4);
}

Json _ensure_default_group() {
    // This first look runs without the lock, so its answer may be stale once the lock is held. The
    // list is therefore read and checked again below; without that, two windows starting together
    // could each insert a default vault.
    Json groups = _load_groups();
    if (has_id(groups, json::to_utf8(DEFAULT_VAULT_ID)))
        return groups; // the usual case takes no lock and writes nothing
    const store::FolderLock lock;
    groups = _load_groups();
    if (has_id(groups, json::to_utf8(DEFAULT_VAULT_ID)))
        return groups;
    // Goes in at the front, so the default vault comes before those already stored.
    groups.insert(groups.begin(), reserved_group());
    _save_groups(groups);
    return _load_groups();
}

Json get_all_groups() {
    return _ensure_default_group();
}

Json create_group(const QString& name, const QString& description, const QString& avatar) {
    // get_all_groups may take the folder lock again while this one is held, so the lock has to
    // allow nesting.
    const store::FolderLock lock;
    Json groups = get_all_groups();
    Json group = new_group(crypto::random_hex(8), name.trimmed(), description.trimmed(), avatar);
    groups.push_back(group);
    _save_groups(groups);
    return group;
}

void update_group(const QString& id, const std::optional<QString>& name,
                  const std::optional<QString>& description, const std::optional<QString>& avatar) {
    const store::FolderLock lock;
    Json groups = _load_groups();
    const std::string wanted = json::to_utf8(id);
    for (auto& group : groups) {
        if (!json::text_equals(group, "id", wanted))
            continue;
        if (name)
            group["name"] = json::to_utf8(name->trimmed());
        if (description)
            group["description"] = json::to_utf8(description->trimmed());
        if (avatar)
            group["avatar"] = json::to_utf8(*avatar);
        // The time moves forward on a match even when no optional field was given. An unknown id
        // changes no vault, yet the list is still written back.
        group["changed"] = clock::now_seconds();
        break;
    }
    _save_groups(groups);
}

void delete_group(const QString& id) {
    // The default vault can't be deleted, since it receives the entries of the others.
    if (id == DEFAULT_VAULT_ID)
        return;
    const std::string doomed = json::to_utf8(id);
    const std::string fallback = json::to_utf8(DEFAULT_VAULT_ID);

    const store::FolderLock lock;
    const Vault vault;
    Json groups = _load_groups();
    // The deletion is recorded only for a vault that is in the list, but entries naming an absent
    // id are still moved below.
    if (has_id(groups, doomed))
        deletions::record(deletions::Kind::vault, {doomed});
    Json entries = vault.load();
    const qint64 now = clock::now_seconds();
    for (auto& entry : entries)
        if (json::text_equals(entry, "vault_id", doomed))
            entry_ids::set_field(entry, "vault_id", fallback, now);
    // Entries are written before the vault leaves the list. If this write throws, the vault is
    // still listed and no entry points to a missing one.
    vault._write(entries);

    Json kept = Json::array();
    for (auto& group : groups)
        if (!json::text_equals(group, "id", doomed))
            kept.push_back(std::move(group));
    _save_groups(kept);
}

std::optional<Json> get_group_by_id(const QString& id) {
    const std::string wanted = json::to_utf8(id);
    // The range-for keeps the temporary list alive for the loop, and the caller gets a copy:
    // editing it does not change the stored vault.
    for (auto& group : get_all_groups())
        if (json::text_equals(group, "id", wanted))
            return group;
    return std::nullopt;
}

} // namespace core::vault
