/*
 * Turns one base folder and a target flag into the Layout that the packaging commands take their
 * paths from. Because the target is a parameter, a Windows layout can be made on another system;
 * default_layout fixes both to the compiled-in source tree and the platform of the build.
 */
#include "app/packaging/constants.h"

#include <QDir>

namespace app::packaging {

QString Layout::native(const QString& path) const {
    QString shown = path;
    if (windows)
        shown.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return shown;
}

QString Layout::eol() const {
    return windows ? QStringLiteral("\r\n") : QStringLiteral("\n");
}

Layout make_layout(const QString& base, bool windows) {
    // A relative base is made absolute and freed of `.` and `..` parts here, so a later change of
    // the working folder doesn't move the paths.
    const QDir root(QDir::cleanPath(QDir(base).absolutePath()));
    Layout layout;
    layout.windows = windows;
    layout.BASE = root.path();
    layout.DIST = root.filePath(QStringLiteral("dist"));
    layout.MOBILE = root.filePath(QStringLiteral("mobile"));
    layout.ICO = root.filePath(QStringLiteral("quillvane.ico"));
    const QDir dist(layout.DIST);
    layout.EXE_DIR = dist.filePath(EXE_NAME);
    // The bundler names the program after its target; only Windows adds ".exe".
    layout.EXE_PATH = QDir(layout.EXE_DIR).filePath(windows ? EXE_NAME + QStringLiteral(".exe") : EXE_NAME);
    layout.INSTALLER = dist.filePath(QStringLiteral("QuillVane_Installer.exe"));
    layout.ISS_PATH = dist.filePath(QStringLiteral("QuillVane_Setup.iss"));
    return layout;
}

Layout default_layout() {
#ifdef Q_OS_WIN
    constexpr bool windows = true;
#else
    constexpr bool windows = false;
#endif
    return make_layout(QStringLiteral(QUILLVANE_BASE_DIR), windows);
}

} // namespace app::packaging
