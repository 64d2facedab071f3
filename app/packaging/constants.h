#pragma once

#include "app/resources.h"

#include <QString>
#include <QStringList>

// Names and places of the packaging commands (--build, --apk).
namespace app::packaging {

inline const QString APP_PUBLISHER = QStringLiteral("QuillVane");
inline const QString EXE_NAME = QStringLiteral("QuillVane");
inline const QStringList ISCC_CANDIDATES = {
    QStringLiteral("C:\\Program Files (x86)\\Inno Setup 6\\ISCC.exe"),
    QStringLiteral("C:\\Program Files\\Inno Setup 6\\ISCC.exe"),
    QStringLiteral("C:\\Program Files (x86)\\Inno Setup 5\\ISCC.exe"),
};
inline const QString INNO_SETUP_PAGE = QStringLiteral("https://jrsoftware.org/isdl.php");

// Where the packaging commands read and write, and which system they build for. The paths keep
// Qt's forward slashes; `native` gives the form the target system prints and its tools read.
struct Layout {
    bool windows = false;
    QString BASE;      // the source tree the program folder is built from
    QString DIST;      // BASE/dist: every build output
    QString MOBILE;    // BASE/mobile: the mobile project
    QString ICO;       // BASE/quillvane.ico
    QString EXE_DIR;   // DIST/QuillVane: the program folder
    QString EXE_PATH;  // the program inside EXE_DIR (QuillVane.exe on Windows)
    QString INSTALLER; // DIST/QuillVane_Installer.exe
    QString ISS_PATH;  // DIST/QuillVane_Setup.iss

    QString native(const QString& path) const;
    // The platform's line end.
    QString eol() const;
};

Layout make_layout(const QString& base, bool windows);
// The source tree this program was built from, for the system it runs on.
Layout default_layout();

} // namespace app::packaging
