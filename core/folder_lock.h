#pragma once

#include <QString>

namespace core::store {

// One writer at a time on the data folder: an advisory lock (flock) on the file .lock in it, held
// for the life of the object. The file is never rewritten, so the lock means the same on a folder
// a sync tool shares, and the system releases it when the holding process dies, however it dies.
// Re-entrant within the process: a store call nested in another keeps the outer call's lock.
// Take it around a whole read-change-write, never longer.
class FolderLock {
public:
    FolderLock();
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
};

// The lock file in the data folder.
QString lock_file();

} // namespace core::store
