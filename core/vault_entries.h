#pragma once

#include "core/json.h"
#include "core/vault_groups.h"

#include <QString>
#include <optional>
#include <vector>

// The entry store vault.json, its integrity digest, import and export.
namespace core::vault {

struct IndexedEntry {
    int index = 0;
    Json entry;
};

struct ImportResult {
    int imported = 0;
    int skipped = 0;
    std::optional<QString> error;
};

// Entries are addressed by their position in the whole list; an index out of range (negative
// included) makes update_entry, move_entry and delete_entry do nothing. Reads of a vault.json
// that does not open or parse throw StoreError.
class Vault {
public:
    Vault();

    void _write(const Json& entries) const;
    Json load() const;
    std::vector<IndexedEntry> load_by_group(const QString& vault_id) const;
    void save_entry(const QString& site, const QString& username, const QString& password,
                    const QString& vault_id = DEFAULT_VAULT_ID) const;
    void update_entry(int index, const QString& site, const QString& username, const QString& password) const;
    void move_entry(int index, const QString& new_vault_id) const;
    void delete_entry(int index) const;
    void migrate_legacy() const;

    bool export_json(const QString& path) const;
    ImportResult import_json(const QString& path) const;
};

// SHA-256 of the canonical one-line text (keys sorted at every depth), as 64 hex digits.
QString _vault_hash(const Json& entries);
void update_integrity_hash(const Json& entries);
// True when no digest is stored or vault.json is missing; false when either file cannot be read.
bool check_integrity();

} // namespace core::vault
