#pragma once

#include "core/json.h"

#include <QByteArray>
#include <QString>

// The entry file's integrity digest in config.json.
namespace core::vault {

// SHA-256 of the canonical one-line text (keys sorted at every depth), as 64 hex digits.
QString _vault_hash(const Json& entries);
// Writes `sealed` (the sealing of `entries`) as vault.json between a pending digest and its
// promotion, so that every instant of the write passes check_integrity. Throws StoreError when
// the entries did not land; once they have, a failed promotion is no failure of the write.
void write_entries_with_digest(const Json& entries, const QByteArray& sealed);
// Stores the digest of `entries` as the committed one and drops any pending one.
void update_integrity_hash(const Json& entries);
// True when no digest is stored or vault.json is missing; false when either file cannot be read.
// The committed digest and a pending one both vouch for the entry file.
bool check_integrity();

} // namespace core::vault
