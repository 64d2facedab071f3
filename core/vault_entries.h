#pragma once

#include "core/json.h"
#include "core/vault_digest.h"
#include "core/vault_groups.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <utility>

// The entry store vault.json, its integrity digest, import and export.
namespace core::vault {

struct ImportResult {
    int imported = 0;
    int skipped = 0;
    std::optional<QString> error;
    bool cancelled = false; // stopped before its write: nothing was written
};

// How far an import has come: `done` of the file's `total` entries looked at.
using ImportProgress = std::function<void(std::size_t done, std::size_t total)>;

// What became of an action on one entry. Only `done` wrote anything.
enum class EntryOutcome {
    done,
    gone,    // no entry has that id any more (deleted in another window or on another device)
    changed, // the entry differs from what the caller showed (changed elsewhere meanwhile)
};

// The entry with an id as it stands now, when the outcome is done or changed.
struct FoundEntry {
    EntryOutcome outcome = EntryOutcome::gone;
    Json entry;
};

// The optional details of an entry, kept as the keys `url`, `notes` and `totp` after the others
// only when they hold something: an entry without details keeps the bytes it always had. `totp`
// is an otpauth:// address or a base32 secret (see totp.h).
struct EntryDetails {
    QString url;
    QString notes;
    QString totp;
};

// The details an entry holds; a missing or non-text key reads as empty.
EntryDetails details_of(const Json& entry);

// What to tell the user when an action did not happen; empty for done. The caller shows it and
// reads the list again.
QString outcome_message(EntryOutcome outcome);

// Entries are named by their `id` (see entry_ids.h); every action takes the entry as the caller
// showed it and acts only when the stored one is still exactly that. Reads of a vault.json that
// does not open or parse throw StoreError.
class Vault {
public:
    // Whether the constructor opens the store at once, or leaves that to a call of open(): the
    // main window is built while the master password is still being checked, before any key.
    enum class Opening { now, later };
    explicit Vault(Opening opening = Opening::now);

    // Makes the data folder, the default vault and an empty entry file where they are missing,
    // and brings entries of earlier versions up to date.
    void open() const;

    void _write(const Json& entries) const;
    Json load() const;
    // The same entries, shared with the read cache rather than copied (the list keeps them).
    std::shared_ptr<const Json> load_shared() const;
    // The entries of a vault, in file order; a missing `vault_id` counts as DEFAULT_VAULT_ID.
    Json load_by_group(const QString& vault_id) const;
    // The new entry's id.
    QString save_entry(const QString& site, const QString& username, const QString& password,
                       const QString& vault_id = DEFAULT_VAULT_ID, const EntryDetails& details = {}) const;
    FoundEntry find_entry(const QString& id, const Json& shown) const;
    EntryOutcome update_entry(const QString& id, const Json& shown, const QString& site,
                              const QString& username, const QString& password) const;
    // The same edit, with the details too: an emptied detail loses its key.
    EntryOutcome update_entry(const QString& id, const Json& shown, const QString& site,
                              const QString& username, const QString& password,
                              const EntryDetails& details) const;
    EntryOutcome move_entry(const QString& id, const Json& shown, const QString& new_vault_id) const;
    EntryOutcome delete_entry(const QString& id, const Json& shown) const;
    void migrate_legacy() const;

    // `failure`, when given, receives the reason of a false.
    bool export_json(const QString& path, QString* failure = nullptr) const;
    // Stops when `stop` is requested, checked at every entry and once more just before the one
    // write: a stopped import writes nothing. `progress` runs before every entry, on the caller's
    // thread.
    ImportResult import_json(const QString& path, std::stop_token stop = {},
                             const ImportProgress& progress = {}) const;

private:
    // Under the folder lock: when the entry `id` is still as `shown`, `change` changes it and
    // names the trail's record (action, detail); the list is written and the record added.
    EntryOutcome _change_entry(const QString& id, const Json& shown,
                               const std::function<std::pair<QString, QString>(Json&)>& change) const;
};

} // namespace core::vault
