#pragma once

#include "core/json.h"

#include <QString>

// Generated-password history in history.json, newest first.
namespace core::vault {

inline constexpr int MAX_HISTORY = 10;

void add_to_history(const QString& password);
Json load_history();
void clear_history();

} // namespace core::vault
