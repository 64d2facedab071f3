#pragma once

#include "core/formats/foreign_file.h"

#include <stop_token>

// Bitwarden's unencrypted JSON export: `folders`, and `items` of type 1 (login) and 2 (secure note).
namespace core::formats::bitwarden_json {

inline const QString NAME = QStringLiteral("Bitwarden JSON");

// Whether a parsed document has the export's shape.
bool is_export(const Json& document);

// StoreError naming the item when one cannot be read; an encrypted export is refused.
ForeignFile read(const Json& document, std::stop_token stop);

} // namespace core::formats::bitwarden_json
