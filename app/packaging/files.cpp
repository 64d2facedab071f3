/*
 * Creates, writes, copies and removes files for the packaging steps. Writing and copying both go
 * through core::store, whose StoreError is turned into a console message and a Failure, so callers
 * needn't check results. Permissions are set only after the content is in place, and a copy gets
 * its time stamps last.
 */
#include "app/packaging/files.h"

#include "core/store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace app::packaging {

namespace {

constexpr QFileDevice::Permissions BUILD_OUTPUT =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;

void keep_times(Console& console, const QFileInfo& source, const QString& to) {
    QFile copy(to);
    // setFileTime works only on an open file. The chain stops at the first refusal, so errorString
    // tells of that one.
    const bool kept = copy.open(QIODevice::ReadOnly) &&
                      copy.setFileTime(source.lastRead(), QFileDevice::FileAccessTime) &&
                      copy.setFileTime(source.lastModified(), QFileDevice::FileModificationTime);
    if (!kept)
        console.fail(QStringLiteral("Cannot set the time stamps of %1: %2").arg(to, copy.errorString()));
}

} // namespace

void make_dir(Console& console, const QString& path) {
    if (!QDir().mkpath(path))
        console.fail(QStringLiteral("Cannot create %1").arg(path));
}

void remove_path(const QString& path) {
    const QFileInfo info(path);
    // isDir follows links, so a link to a folder must be told apart or its target would be
    // emptied. A dangling link has exists() false and is caught by isSymLink below.
    if (info.isDir() && !info.isSymLink())
        QDir(path).removeRecursively();
    else if (info.exists() || info.isSymLink())
        QFile::remove(path);
}

void write_lines(Console& console, const Layout& layout, const QString& path, const QStringList& lines,
                 bool final_line_end) {
    QString text = lines.join(layout.eol());
    if (final_line_end)
        text += layout.eol();
    try {
        core::store::write_file(path, text.toUtf8());
    } catch (const core::StoreError& error) {
        console.fail(error.message());
    }
    QFile::setPermissions(path, BUILD_OUTPUT);
}

void copy_file(Console& console, const QString& from, const QString& to) {
    const QFileInfo source(from);
    try {
        core::store::write_file(to, core::store::read_file(from));
    } catch (const core::StoreError& error) {
        console.fail(error.message());
    }
    QFile::setPermissions(to, source.permissions());
    keep_times(console, source, to);
}

} // namespace app::packaging
