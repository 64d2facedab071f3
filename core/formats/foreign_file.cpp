#include "core/formats/foreign_file.h"

#include <QUrl>

namespace core::formats {

namespace {
// Enough to see what kind of things were left out; the rest is counted.
constexpr int LISTED_NOT_IMPORTED = 200;
} // namespace

std::string site_of(const std::string& title, const std::string& url) {
    if (!title.empty())
        return title;
    const QString host = QUrl(QString::fromStdString(url)).host();
    return host.isEmpty() ? url : host.toStdString();
}

void note_not_imported(ForeignFile& file, const QString& line) {
    if (file.not_imported.size() < LISTED_NOT_IMPORTED) {
        file.not_imported.append(line);
        return;
    }
    static const QString MORE = QStringLiteral("and %1 more");
    const int more = file.not_imported.size() == LISTED_NOT_IMPORTED
                         ? 1
                         : file.not_imported.last().section(QLatin1Char(' '), 1, 1).toInt() + 1;
    if (file.not_imported.size() == LISTED_NOT_IMPORTED)
        file.not_imported.append(MORE.arg(more));
    else
        file.not_imported.last() = MORE.arg(more);
}

} // namespace core::formats
