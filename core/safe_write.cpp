/*
 * Replaces whole files through a temporary one beside the target, because a rename is atomic only
 * within one file system. On Unix the order is fixed: write, sync the file, close, rename, then
 * sync the folder, so the target's name never leads to content that has not been synced. File and
 * folder syncs there go through one replaceable function pointer shared by the process. Elsewhere
 * QSaveFile does the replacing and the folder sync does nothing.
 */
#include "core/safe_write.h"

#include "core/file_limit.h"
#include "core/file_read.h"
#include "core/store_error.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QSaveFile>
#endif

namespace core::store {

namespace {

// No lock guards this pointer, so it may be swapped only while no other thread is writing.
SyncFunction& sync_function() {
    static SyncFunction installed = nullptr;
    return installed;
}

[[noreturn]] void write_failed(const QString& path, const QString& reason) {
    throw StoreError(QStringLiteral("Cannot write %1: %2").arg(QFileInfo(path).fileName(), reason));
}

#ifdef Q_OS_UNIX
QString system_reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

int sync_fd(int fd) {
    return sync_function() ? sync_function()(fd) : ::fsync(fd);
}

// The temporary file until it has been renamed into place; removed should anything fail first.
class TempFile {
public:
    explicit TempFile(const QString& target) : name_(QFile::encodeName(target) + ".tmp-XXXXXX") {
        // On success mkostemp fills in the X's inside name_ itself, so name_ is the real path from
        // here on.
        fd_ = ::mkostemp(name_.data(), O_CLOEXEC);
    }
    ~TempFile() {
        if (fd_ >= 0)
            ::close(fd_);
        if (!renamed_)
            ::unlink(name_.constData());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    bool opened() const { return fd_ >= 0; }
    QString path() const { return QFile::decodeName(name_); }
    int fd() const { return fd_; }
    // Closes the file; false (errno set) when the system reports a late write error.
    bool close() {
        const int fd = fd_;
        // Cleared before closing, so the destructor cannot close the number again after another
        // thread has been given it.
        fd_ = -1;
        return ::close(fd) == 0;
    }
    bool rename_to(const QByteArray& target) {
        renamed_ = ::rename(name_.constData(), target.constData()) == 0;
        return renamed_;
    }

private:
    QByteArray name_;
    int fd_ = -1;
    bool renamed_ = false;
};

// Writes every byte; false with errno set otherwise. A write that takes nothing counts as a full
// disk, so a short write always has a reason.
bool write_all(int fd, const QByteArray& bytes) {
    const char* at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        // A write may take only part: of 10000 bytes with 4096 taken, the next round starts at
        // offset 4096 with 5904 left.
        const ssize_t wrote = ::write(fd, at, static_cast<size_t>(left));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote < 0)
            return false;
        if (wrote == 0) {
            errno = ENOSPC;
            return false;
        }
        at += wrote;
        left -= wrote;
    }
    return true;
}
#endif

} // namespace

void set_sync_function(SyncFunction sync) {
    sync_function() = sync;
}

void write_file(const QString& path, const QByteArray& bytes) {
    write_file(path, bytes, {});
}

bool is_temp_name(const QString& file_name) {
    // Matches vault.json.tmp-a1B2c3 but not vault.json.tmp-a1B2, since mkostemp fills in six
    // characters.
    static const QRegularExpression pattern(QStringLiteral(R"(\.tmp-[A-Za-z0-9]{6}$)"));
    return pattern.match(file_name).hasMatch();
}

#ifdef Q_OS_UNIX

void write_file(const QString& path, const QByteArray& bytes, const TempNotice& notice) {
    refuse_past_limit(path, bytes.size());
    refuse_link_in_data_dir(path);
    // The checks below stop at the first failure, so errno still belongs to that step when the
    // message is built; the throw then removes the temporary file.
    TempFile temp(path);
    if (temp.opened() && notice)
        notice(temp.path());
    // Explicitly, whatever the umask: only the owner reads the store.
    if (!temp.opened() || ::fchmod(temp.fd(), S_IRUSR | S_IWUSR) != 0 || !write_all(temp.fd(), bytes) ||
        sync_fd(temp.fd()) != 0 || !temp.close() || !temp.rename_to(QFile::encodeName(path)))
        write_failed(path, system_reason(errno));
    // The rename is not taken back when this sync fails, so the error must say that the new
    // content is already in place.
    try {
        sync_dir(QFileInfo(path).absolutePath());
    } catch (const StoreError& error) {
        throw StoreError(QStringLiteral("%1 was replaced, but a power cut may still undo it: %2")
                             .arg(QFileInfo(path).fileName(), error.message()));
    }
}

void sync_dir(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        write_failed(path, system_reason(errno));
    const bool synced = sync_fd(fd) == 0;
    // Saved at once, since the close below may overwrite errno.
    const int error = errno;
    ::close(fd);
    if (!synced)
        write_failed(path, system_reason(error));
}

#else

void write_file(const QString& path, const QByteArray& bytes, const TempNotice& notice) {
    Q_UNUSED(notice);
    refuse_past_limit(path, bytes.size());
    // Without a commit, QSaveFile discards its temporary file and the old one stays.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(bytes) != bytes.size() ||
        !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner) || !file.commit())
        write_failed(path, file.errorString());
}

void sync_dir(const QString& path) {
    Q_UNUSED(path); // the system makes renames durable itself
}

#endif

} // namespace core::store
