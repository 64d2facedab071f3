#pragma once

#include <QByteArray>
#include <cstddef>
#include <optional>
#include <string_view>

// Checks on the raw bytes of an import file, so that a refusal can name the line.
namespace core::formats {

// The offset of the first byte that does not belong to well-formed UTF-8 (overlong forms,
// surrogates and code points past U+10FFFF included), or nothing when all of it is.
std::optional<std::size_t> first_bad_utf8(std::string_view bytes);

// The 1-based line of `offset` in `bytes`, counting line feeds.
int line_at(std::string_view bytes, std::size_t offset);

// `bytes` without a leading UTF-8 byte-order mark.
std::string_view without_bom(const QByteArray& bytes);

// A StoreError "Line {line}: {reason}".
[[noreturn]] void refuse_at(int line, const QString& reason);

} // namespace core::formats
