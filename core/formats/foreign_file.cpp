/*
 * Picks the name a login is filed and matched under, and quotes names for messages.
 */
#include "core/formats/foreign_file.h"

#include <QUrl>

namespace core::formats {

std::string site_of(const std::string& title, const std::string& url) {
    if (!title.empty())
        return title;
    // Without a scheme, example.com parses as a path with no host, so it stays as written.
    const QString host = QUrl(QString::fromStdString(url)).host();
    return host.isEmpty() ? url : host.toStdString();
}

QString quoted_name(const std::string& name) {
    return QStringLiteral("\"%1\"").arg(QString::fromStdString(name));
}

} // namespace core::formats
