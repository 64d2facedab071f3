#include "core/folder_lock.h"

#include "core/store.h"
#include "core/store_error.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <mutex>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace core::store {

namespace {

struct Held {
    std::recursive_mutex mutex; // the update-check thread never touches the store, but be sure
    int depth = 0;
    int fd = -1;
};

Held& held() {
    static Held instance;
    return instance;
}

[[noreturn]] void lock_failed(const char* step) {
    throw StoreError(QStringLiteral("Cannot lock the data folder (%1): %2")
                         .arg(QLatin1String(step), QString::fromLocal8Bit(std::strerror(errno))));
}

#ifdef Q_OS_UNIX
bool unwritable_folder(int error) {
    return error == EROFS || error == EACCES || error == EPERM;
}

// The locked descriptor, or -1 for a folder this process cannot write to: no write of its own can
// land there, so it has nothing to keep others from.
int open_and_lock() {
    const QByteArray path = QFile::encodeName(lock_file());
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd >= 0) {
        // Explicitly, whatever the umask: the folder's files are the owner's alone.
        struct stat info {};
        if (::fstat(fd, &info) == 0 && (info.st_mode & 077) != 0)
            ::fchmod(fd, S_IRUSR | S_IWUSR);
    } else if (unwritable_folder(errno)) {
        fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0 && (unwritable_folder(errno) || errno == ENOENT))
            return -1;
    }
    if (fd < 0)
        lock_failed("open");
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            const int error = errno;
            ::close(fd);
            errno = error;
            lock_failed("flock");
        }
    }
    return fd;
}
#endif

} // namespace

QString lock_file() {
    return data_file(QStringLiteral(".lock"));
}

FolderLock::FolderLock() {
    Held& state = held();
    state.mutex.lock();
    if (state.depth == 0) {
        try {
            ensure_data_dir();
#ifdef Q_OS_UNIX
            state.fd = open_and_lock();
#endif
        } catch (...) {
            state.mutex.unlock();
            throw;
        }
    }
    ++state.depth;
}

FolderLock::~FolderLock() {
    Held& state = held();
    if (--state.depth == 0 && state.fd >= 0) {
#ifdef Q_OS_UNIX
        ::close(state.fd); // closing the only descriptor releases the lock
#endif
        state.fd = -1;
    }
    state.mutex.unlock();
}

} // namespace core::store
