#pragma once

#include "core/json.h"

#include <QString>
#include <map>
#include <string>

// Helpers the merge functions share.
namespace core::merge::common {

// An integer member, `fallback` when missing or of another type.
qint64 integer_of(const Json& item, const char* key, qint64 fallback);
// The `id` text of an item; empty when it has none.
std::string id_of(const Json& item);
// The later deletion time of each id of one kind ("entry", "vault", "note").
std::map<std::string, qint64> deletion_times(const Json& deletions, const char* kind);
// Whether `a` wins over `b` on equal times: the greater canonical text in byte order.
bool greater_bytes(const Json& a, const Json& b);
// The text a detail line names an item by.
QString label_of(const Json& item, const char* key);

} // namespace core::merge::common
