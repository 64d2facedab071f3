#pragma once

#include "core/json.h"

#include <optional>

namespace core::json {

// Reads JSON text (RFC 8259, strict; a leading UTF-8 byte-order mark is skipped) into the same
// ordered values nlohmann's parser builds, several times faster on the store's large files.
// A later duplicate key replaces the value and keeps the first key's place. Nothing when the
// text is not valid JSON, holds malformed UTF-8 or a number too large for a double, or nests
// containers deeper than MAX_DEPTH; `refusal`, when given, then says which.
enum class Refusal { none, malformed, too_deep };
std::optional<Json> read(const char* begin, const char* end, Refusal* refusal = nullptr);

} // namespace core::json
