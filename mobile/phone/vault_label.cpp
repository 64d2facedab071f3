/*
 * Joins a vault's avatar and name into one label, each with a fallback of its own.
 */
#include "phone/vault_label.h"

#include "core/vault_groups.h"

namespace phone {

QString vault_label(const core::Json& group) {
    return core::json::text(group, "avatar", core::vault::DEFAULT_GROUP_AVATAR) + QStringLiteral("  ") +
           core::json::text(group, "name", QStringLiteral("Vault"));
}

} // namespace phone
