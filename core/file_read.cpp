/*
 * Reads a whole file into memory and keeps symbolic links inside the data folder from being
 * followed. On Unix the file is opened first and then judged through its descriptor, so the type
 * and size checked belong to the file that is read, whatever the path names later. Elsewhere the
 * checks go by path. Failures are thrown as StoreError and name the file without its folder.
 */
#include "core/file_read.h"

#include "core/file_limit.h"
#include "core/store.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace core::store {

namespace {

QString name_of(const QString& path) {
    return QFileInfo(path).fileName();
}

[[noreturn]] void read_failed(const QString& path, const QString& reason) {
    throw StoreError(QStringLiteral("Cannot read %1: %2").arg(name_of(path), reason));
}

QString link_refusal() {
    return QStringLiteral("it is a symbolic link, and the store follows none inside its folder");
}

#ifdef Q_OS_UNIX
QString system_reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Closes the descriptor however the read ends.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};
#endif

} // namespace

// Compares the parent folder only: with a data folder /d, /d/a is inside and /d/sub/a is not.
bool is_in_data_dir(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absolutePath()) == QDir::cleanPath(data_dir());
}

void refuse_link_in_data_dir(const QString& path) {
    if (is_in_data_dir(path) && QFileInfo(path).isSymLink())
        throw StoreError(QStringLiteral("Cannot write %1: %2").arg(name_of(path), link_refusal()));
}

#ifdef Q_OS_UNIX

QByteArray read_store_file(const QString& path) {
    // Without O_NONBLOCK, opening a FIFO that has no writer would hang before fstat could refuse
    // it. O_NOFOLLOW concerns the last part of the path only, so the data folder itself may still
    // be a link.
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (is_in_data_dir(path) ? O_NOFOLLOW : 0);
    const Descriptor file{::open(QFile::encodeName(path).constData(), flags)};
    if (file.fd < 0)
        read_failed(path, errno == ELOOP ? link_refusal() : system_reason(errno));
    struct stat info {};
    if (::fstat(file.fd, &info) != 0)
        read_failed(path, system_reason(errno));
    if (!S_ISREG(info.st_mode))
        read_failed(path, QStringLiteral("it is not a regular file (a folder, a pipe or a device)"));
    // Taken once, so the check and the message agree; the shift turns bytes into whole megabytes,
    // 268435456 into 256.
    const qint64 limit = file_limit();
    if (info.st_size > limit)
        throw StoreError(QStringLiteral("%1 is larger than %2 MB.").arg(name_of(path)).arg(limit >> 20));
    // The buffer is uninitialized, so the truncate below must cut off whatever the loop did not
    // fill. Bytes added to the file after fstat are not read.
    QByteArray bytes(static_cast<qsizetype>(info.st_size), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t read = ::read(file.fd, bytes.data() + got, static_cast<size_t>(bytes.size() - got));
        // A signal interrupted the call before any byte came, so the same read is tried again.
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            read_failed(path, system_reason(errno));
        if (read == 0)
            break; // shrunk meanwhile: what is there is what was read
        got += read;
    }
    bytes.truncate(got);
    return bytes;
}

#else

QByteArray read_store_file(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        read_failed(path, file.errorString());
    if (file.size() > file_limit())
        throw StoreError(
            QStringLiteral("%1 is larger than %2 MB.").arg(name_of(path)).arg(file_limit() >> 20));
    return file.read(file_limit());
}

#endif

} // namespace core::store
