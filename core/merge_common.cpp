/*
 * Reads single members out of items that may have any shape, and settles the two questions merging
 * asks: when an id was deleted and which of two values wins a tie.
 */
#include "core/merge_common.h"

#include "core/json_fields.h"

namespace core::merge::common {

qint64 integer_of(const Json& item, const char* key, qint64 fallback) {
    if (!item.is_object())
        return fallback;
    const auto found = item.find(key);
    // A number with a fraction part, even 5.0, counts as another type and gives the fallback.
    return found != item.end() && found->is_number_integer() ? found->get<qint64>() : fallback;
}

std::string id_of(const Json& item) {
    if (!item.is_object())
        return {};
    const auto found = item.find("id");
    return found != item.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::map<std::string, qint64> deletion_times(const Json& deletions, const char* kind) {
    std::map<std::string, qint64> times;
    if (!deletions.is_array())
        return times;
    for (const auto& record : deletions) {
        if (!json::text_equals(record, "kind", kind))
            continue;
        const std::string id = id_of(record);
        const qint64 at = integer_of(record, "deleted", 0);
        // Records may repeat an id in any order: times 250 and 100 leave 250. A record without a
        // time counts as 0.
        auto [slot, fresh] = times.emplace(id, at);
        if (!fresh && at > slot->second)
            slot->second = at;
    }
    return times;
}

// Strict, so equal values give false and the caller keeps the side it already has.
bool greater_bytes(const Json& a, const Json& b) {
    // Texts (passwords among them) are compared where they stand, without a copy.
    if (a.is_string() && b.is_string())
        return a.get_ref<const std::string&>() > b.get_ref<const std::string&>();
    return json::dump_canonical_secret(a) > json::dump_canonical_secret(b);
}

QString label_of(const Json& item, const char* key) {
    return json::text(item, key, QStringLiteral("?"));
}

} // namespace core::merge::common
