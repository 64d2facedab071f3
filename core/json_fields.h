#pragma once

#include "core/json.h"

#include <string>

namespace core::json {

// Whether `value` is an object whose member `key` is the text `expected`. Hand-edited files may
// hold anything, so a missing member, another type or a non-object element simply does not match.
inline bool text_equals(const Json& value, const char* key, const std::string& expected) {
    if (!value.is_object())
        return false;
    const auto found = value.find(key);
    return found != value.end() && found->is_string() && found->get_ref<const std::string&>() == expected;
}

} // namespace core::json
