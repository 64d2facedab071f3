/*
 * Declares the reserved default vault's values and the functions that read and change the vault
 * list. Callers work on Json copies, so an edit reaches the file only through create_group,
 * update_group, delete_group or _save_groups.
 */
#pragma once

#include "core/json.h"

#include <QString>
#include <QStringList>
#include <optional>

// Vault groups in vaultgroups.json.
namespace core::vault {

inline const QString DEFAULT_VAULT_ID = QStringLiteral("not_stored_yet");
inline const QString DEFAULT_VAULT_NAME = QStringLiteral("Not Stored Yet");
inline const QString DEFAULT_VAULT_DESCRIPTION = QStringLiteral("Passwords not yet assigned to a vault");
inline const QString DEFAULT_VAULT_AVATAR = QStringLiteral("\U0001F4E6");
inline const QString DEFAULT_GROUP_AVATAR = QStringLiteral("\U0001F511");
const QStringList& DEFAULT_AVATARS();

// A vault object as the list holds it, made now; not yet in the list.
Json new_group(const QString& id, const QString& name, const QString& description, const QString& avatar);

Json _load_groups();
void _save_groups(const Json& groups);
Json _ensure_default_group();
Json get_all_groups();
Json create_group(const QString& name, const QString& description = {},
                  const QString& avatar = DEFAULT_GROUP_AVATAR);
// An argument left as nullopt keeps the stored value, while an empty string replaces it.
void update_group(const QString& id, const std::optional<QString>& name = std::nullopt,
                  const std::optional<QString>& description = std::nullopt,
                  const std::optional<QString>& avatar = std::nullopt);
// Entries of the vault are kept and move to DEFAULT_VAULT_ID; passing that id itself does nothing.
void delete_group(const QString& id);
std::optional<Json> get_group_by_id(const QString& id);

} // namespace core::vault
