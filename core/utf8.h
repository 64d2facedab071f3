#pragma once

#include <cstddef>
#include <string_view>

namespace core::utf8 {

// Length of the well-formed UTF-8 sequence starting at bytes[at], or 0 when it is not one
// (the Unicode table of well-formed sequences: no overlong forms, no surrogates, nothing above U+10FFFF).
std::size_t sequence_length(std::string_view bytes, std::size_t at);

} // namespace core::utf8
