#pragma once

#include "core/json.h"

#include <QString>

namespace phone {

// "{avatar}  {name}" of a vault, as the desktop shows it; "🔑" and "Vault" stand in for missing ones.
QString vault_label(const core::Json& group);

} // namespace phone
