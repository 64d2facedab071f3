#pragma once

#include "core/json.h"
#include "core/vault_entries.h"

#include <QString>
#include <optional>

// Finding the entries and vaults a command line names, and how a command shows an entry.
namespace cli::lookup {

// The entry with this id, as it stands now; refused when no entry has it.
core::Json entry_by_id(const core::vault::Vault& vault, const QString& id);

// The one entry an id names, or else the one whose site (ignoring case) and, when given, user
// name match. Several matches are refused with a list of them.
core::Json entry_by_id_or_site(const core::vault::Vault& vault, const QString& key,
                               const std::optional<QString>& user);

// The id of the vault with this name or id; refused when none or several have it.
QString vault_id_named(const QString& name_or_id);

// The name of an entry's vault; its id for a vault this installation does not have.
QString vault_name_of(const core::Json& groups, const core::Json& entry);

// "id  vault  site  user", tab-separated, with no line breaks or tabs inside a field.
QString entry_line(const core::Json& groups, const core::Json& entry);

// Refuses an action that did not happen, saying why.
void require_done(core::vault::EntryOutcome outcome, const QString& id);

} // namespace cli::lookup
