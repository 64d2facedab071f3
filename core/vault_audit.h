#pragma once

#include "core/json.h"

#include <QString>

// The store's own activity trail audit.json, newest first.
namespace core::vault {

inline constexpr int MAX_AUDIT = 500;

void add_audit(const QString& action, const QString& detail = {});
// The array of audit.json; empty when missing or unreadable.
Json _load_audit();

} // namespace core::vault
