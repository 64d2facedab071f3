#pragma once

#include "core/secret_string.h"

#include <QByteArray>
#include <QString>
#include <nlohmann/json.hpp>
#include <string>

namespace core {

// JSON values keep their keys in file order.
using Json = nlohmann::ordered_json;

namespace json {

// The deepest nesting of arrays and objects that is read or written. The program itself writes
// three levels, and an import keeps values of at most IMPORT_DEPTH levels beneath that.
constexpr std::size_t MAX_DEPTH = 64;
constexpr std::size_t IMPORT_DEPTH = 16;

// Levels of nesting of a value: 0 for a scalar, 1 for an array of scalars. Never recurses.
std::size_t depth(const Json& value);

// The platform's text line end: CR LF on Windows, LF elsewhere.
const char* platform_line_end();

// Parses JSON text; a syntax error or nesting deeper than MAX_DEPTH becomes a StoreError naming
// `what` (usually the file name).
Json parse(const QByteArray& text, const QString& what = QStringLiteral("JSON text"));

// Indented layout of the store files: 4 or 2 spaces per level, the given line end,
// no line break after the final bracket. Every writer refuses (StoreError) a value nested
// deeper than MAX_DEPTH.
std::string dump_indented(const Json& value, int indent, const char* line_end = platform_line_end());
// The same, for text that holds secrets: nothing of it stays in freed memory.
SecretString dump_indented_secret(const Json& value, int indent, const char* line_end);

// One line, ", " and ": " separators.
std::string dump_oneline(const Json& value);

// One line with the members of every object sorted by key (Unicode code points).
std::string dump_canonical(const Json& value);
SecretString dump_canonical_secret(const Json& value);

// Conversions between the store's UTF-8 strings and the API's QString.
QString to_qstring(const std::string& utf8);
std::string to_utf8(const QString& text);

// The text member `key` of an object, or `fallback` when it is missing or not text.
QString text(const Json& object, const char* key, const QString& fallback = {});

} // namespace json
} // namespace core
