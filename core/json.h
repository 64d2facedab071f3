#pragma once

#include <QByteArray>
#include <QString>
#include <nlohmann/json.hpp>
#include <string>

namespace core {

// JSON values keep their keys in file order.
using Json = nlohmann::ordered_json;

namespace json {

// The platform's text line end: CR LF on Windows, LF elsewhere.
const char* platform_line_end();

// Parses JSON text; a syntax error becomes a StoreError naming `what` (usually the file name).
Json parse(const QByteArray& text, const QString& what = QStringLiteral("JSON text"));

// Indented layout of the store files: 4 or 2 spaces per level, the given line end,
// no line break after the final bracket.
std::string dump_indented(const Json& value, int indent, const char* line_end = platform_line_end());

// One line, ", " and ": " separators.
std::string dump_oneline(const Json& value);

// One line with the members of every object sorted by key (Unicode code points).
std::string dump_canonical(const Json& value);

// Conversions between the store's UTF-8 strings and the API's QString.
QString to_qstring(const std::string& utf8);
std::string to_utf8(const QString& text);

// The text member `key` of an object, or `fallback` when it is missing or not text.
QString text(const Json& object, const char* key, const QString& fallback = {});

} // namespace json
} // namespace core
