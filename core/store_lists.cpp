/*
 * Reads store files whose top level must be an array, giving callers an empty list for a missing
 * file and a StoreError for other content.
 */
#include "core/store_lists.h"

#include "core/store.h"

#include <QFile>
#include <QFileInfo>

namespace core::store {

namespace {
// `path` serves only the message; the value passes through unchanged.
Json checked_list(const QString& path, Json value) {
    if (!value.is_array())
        throw StoreError(QStringLiteral("%1 does not hold a list.").arg(QFileInfo(path).fileName()));
    return value;
}
} // namespace

Json read_json_list(const QString& path) {
    if (!QFile::exists(path))
        return Json::array();
    return checked_list(path, read_json_file(path));
}

Json read_sealed_list(const QString& path) {
    if (!QFile::exists(path))
        return Json::array();
    return checked_list(path, read_sealed(path));
}

} // namespace core::store
