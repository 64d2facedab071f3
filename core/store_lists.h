#pragma once

#include "core/json.h"

#include <QString>

namespace core::store {

// The array held by a store file; an empty array when the file does not exist. A file that does
// not parse, does not open or holds something other than an array is a StoreError.
Json read_json_list(const QString& path);
Json read_sealed_list(const QString& path);

} // namespace core::store
