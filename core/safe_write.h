#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// Whole-file writes that either land completely and durably or leave the old file.
namespace core::store {

// Writes a temporary file beside `path` (mode 0600), syncs it and checks the sync, renames it over
// `path` and syncs the folder. A failure is a StoreError naming the file and the system's reason;
// before the rename the old file stands and the temporary one is gone.
void write_file(const QString& path, const QByteArray& bytes);
// The same, telling `notice` the temporary file's path once it exists and before a byte goes in,
// for a caller that must find it again after a crash (the plaintext export).
using TempNotice = std::function<void(const QString& temp_path)>;
void write_file(const QString& path, const QByteArray& bytes, const TempNotice& notice);
// Whether a file name is one that write_file gives its temporary files.
bool is_temp_name(const QString& file_name);
// Makes the names in a folder (new files, renames) durable on disk.
void sync_dir(const QString& path);

// How a file's or a folder's bytes are made durable: 0, or -1 with errno set, as fsync answers.
using SyncFunction = int (*)(int fd);
// Replaces the system's fsync for every later write; nullptr puts it back. Tests make syncs fail.
void set_sync_function(SyncFunction sync);

} // namespace core::store
