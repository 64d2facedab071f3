#pragma once

#include <QString>
#include <QtGlobal>

// The largest file the store reads back, and the writers' promise never to write a larger one.
namespace core::store {

// A realistic vault fits several times over: 100,000 entries each with a 500-byte note are about
// 75 MB as written (escaping may grow text up to three times), 1,000 notes of 10 KB about 10 MB.
constexpr qint64 MAX_FILE_BYTES = 256 * 1024 * 1024;

// The limit in force: MAX_FILE_BYTES unless a test lowered it.
qint64 file_limit();
// For tests: a smaller limit makes the bound cheap to reach; 0 puts MAX_FILE_BYTES back.
void set_file_limit(qint64 bytes);

// A StoreError naming the file and the limit when `size` bytes would not be read back; checked
// before anything of a change is written.
void refuse_past_limit(const QString& path, qint64 size);

} // namespace core::store
