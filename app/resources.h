#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>
#include <optional>

class QApplication;

// Where the program finds its data files (style sheets, icon), and the start-up helpers that use them.
namespace app {

inline const QString APP_NAME = QStringLiteral("QuillVane");
inline const QString APP_VERSION = QStringLiteral("1.0.0");
// The program's id on a Linux desktop: the name of its desktop entry (without ".desktop"), of its
// icon and of its AppStream metainfo, and the Wayland app id of its windows.
inline const QString DESKTOP_ID = QStringLiteral("io.github.quillvane.QuillVane");

// The application directory: the source folder that holds main.cpp in a development build, the
// program's own folder in a packaged one (a build machine's path means nothing on the user's machine).
QString BASE();
// BASE joined with "quillvane.ico".
QString ICO();

// True when the program was built as a package (the QUILLVANE_PACKAGED build option).
bool is_packaged();
// The folder a packaged program keeps its data files in (QUILLVANE_RESOURCE_SUBDIR, taken relative
// to the program's folder); absent when the program does not run from its package.
std::optional<QString> packaged_resource_dir();

// The folders a resource is looked for in, in order: packaged resources, BASE, working directory.
struct ResourceRoots {
    std::optional<QString> packaged;
    QString base;
    QString cwd;
};
ResourceRoots resource_roots();

// First candidate that exists (file or folder); when none does, the first candidate.
QString _data_path(const ResourceRoots& roots, const QStringList& components);
QString _data_path(const QStringList& components);

// The text of a UTF-8 file (a style sheet); empty when it cannot be read.
QString read_utf8(const QString& path);
// The application-wide style sheet from ui/styles.qss, when that file exists.
void load_styles(QApplication& application);
// The icon from quillvane.ico, or a null icon when the file is missing.
QIcon get_icon();

} // namespace app
