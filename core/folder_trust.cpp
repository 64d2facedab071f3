/*
 * Decides whether the data folder may be used, and whether a plain file in it may be believed.
 * data_dir_refusal judges the folder and tries to make it private on the way, while
 * plain_file_is_trusted changes nothing and also demands the right file type, owner, place and no
 * synchronization. A missing folder is no reason for refusal.
 */
#include "core/folder_trust.h"

#include "core/store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace core::store {

bool in_synced_folder() {
    const QFileInfo dir(data_dir());
    if (dir.isSymLink())
        return true;
    // The marks the tools leave at the top of what they sync, in the folder or above it.
    QString at = dir.canonicalFilePath();
    // Climbs from the real folder to just below the root: for /home/u/sync/app it looks in app,
    // sync, u and home. A missing folder has an empty canonical path, so the loop does not run.
    while (!at.isEmpty() && !QDir(at).isRoot()) {
        if (QDir(at).exists(QStringLiteral(".stfolder")) || QDir(at).exists(QStringLiteral(".dropbox")))
            return true;
        at = QFileInfo(at).path();
    }
    return false;
}

#ifdef Q_OS_UNIX

namespace {
// Read permission for others does not count here: mode 0644 passes, 0664 does not.
bool owned_and_closed(const struct stat& info) {
    return info.st_uid == ::geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}
} // namespace

std::optional<QString> data_dir_refusal() {
    const QString dir = data_dir();
    struct stat info {};
    // stat follows a link, so a linked data folder is judged by its target.
    if (::stat(QFile::encodeName(dir).constData(), &info) != 0)
        return std::nullopt;
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("%1 is not a folder. Move it away and start again.").arg(dir);
    if (info.st_uid != ::geteuid())
        return QStringLiteral(
                   "%1 belongs to another user (uid %2). Use a folder of your own: move it away, or "
                   "take it over with chown.")
            .arg(dir)
            .arg(info.st_uid);
    // info still holds the mode from before the tightening. When tightening fails, a folder that
    // was 0755 is accepted all the same, while one that was 0775 is refused.
    const std::optional<QString> tightening = tighten_data_dir();
    if (tightening && (info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return QStringLiteral("%1 can be written by others and cannot be made private (%2). Make it private "
                              "with chmod 700, or move it to a disk that allows it.")
            .arg(dir, *tightening);
    return std::nullopt;
}

bool plain_file_is_trusted(const QString& path) {
    // lstat makes a symbolic link fail the regular-file test. Both stat calls must stand before
    // the owned_and_closed calls, which read what they fill in.
    struct stat file {};
    struct stat dir {};
    return ::lstat(QFile::encodeName(path).constData(), &file) == 0 && S_ISREG(file.st_mode) &&
           ::stat(QFile::encodeName(data_dir()).constData(), &dir) == 0 && owned_and_closed(file) &&
           owned_and_closed(dir) && is_in_data_dir(path) && !in_synced_folder();
}

#else

std::optional<QString> data_dir_refusal() {
    return tighten_data_dir();
}

bool plain_file_is_trusted(const QString& path) {
    return is_in_data_dir(path) && !in_synced_folder();
}

#endif

void require_trusted_data_dir() {
    if (const std::optional<QString> refusal = data_dir_refusal())
        throw StoreError(*refusal);
}

} // namespace core::store
