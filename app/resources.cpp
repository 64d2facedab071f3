/*
 * Locates the program's data files and loads the style sheet and icon from them. The build option
 * behind is_packaged decides BASE and whether there is a packaged root; resource_roots adds the
 * working directory, and _data_path tries the three in turn. In a packaged build the application
 * object must exist first, because the program's folder is asked from it.
 */
#include "app/resources.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace app {

bool is_packaged() {
    return QUILLVANE_PACKAGED;
}

QString BASE() {
    if (is_packaged())
        return QCoreApplication::applicationDirPath();
    return QStringLiteral(QUILLVANE_BASE_DIR);
}

QString ICO() {
    return QDir(BASE()).filePath(QStringLiteral("quillvane.ico"));
}

std::optional<QString> packaged_resource_dir() {
    if (!is_packaged())
        return std::nullopt;
    // cleanPath folds the "." that the packaging build passes: "/opt/app/." becomes "/opt/app".
    return QDir::cleanPath(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(QUILLVANE_RESOURCE_SUBDIR)));
}

ResourceRoots resource_roots() {
    return {packaged_resource_dir(), BASE(), QDir::currentPath()};
}

QString _data_path(const ResourceRoots& roots, const QStringList& components) {
    const QString relative = components.join(QLatin1Char('/'));
    QStringList candidates;
    if (roots.packaged)
        candidates << QDir(*roots.packaged).filePath(relative);
    candidates << QDir(roots.base).filePath(relative) << QDir(roots.cwd).filePath(relative);
    for (const QString& candidate : candidates) {
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    // The list holds at least the base and working directory candidates, so first() is valid;
    // callers test the path themselves.
    return candidates.first();
}

QString _data_path(const QStringList& components) {
    return _data_path(resource_roots(), components);
}

QString read_utf8(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

void load_styles(QApplication& application) {
    const QString path = _data_path({QStringLiteral("ui"), QStringLiteral("styles.qss")});
    // A missing file leaves the current style sheet alone, where an empty text would clear it.
    if (QFileInfo::exists(path))
        application.setStyleSheet(read_utf8(path));
}

QIcon get_icon() {
    const QString path = _data_path({QStringLiteral("quillvane.ico")});
    if (!QFileInfo::exists(path))
        return QIcon();
    return QIcon(path);
}

} // namespace app
