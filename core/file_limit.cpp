/*
 * Holds one process-wide byte limit for the store's files, either MAX_FILE_BYTES or an override.
 * The reader and refuse_past_limit both take it from file_limit(), so a size accepted for writing
 * is also accepted for reading.
 */
#include "core/file_limit.h"

#include "core/store_error.h"

#include <QFileInfo>

namespace core::store {

namespace {
qint64& lowered() {
    static qint64 bytes = 0;
    return bytes;
}

QString megabytes(qint64 bytes) {
    return QString::number(double(bytes) / (1024 * 1024), 'f', 1);
}
} // namespace

// An override of zero or less counts as none.
qint64 file_limit() {
    return lowered() > 0 ? lowered() : MAX_FILE_BYTES;
}

void set_file_limit(qint64 bytes) {
    lowered() = bytes;
}

void refuse_past_limit(const QString& path, qint64 size) {
    // A file of exactly the limit passes.
    if (size <= file_limit())
        return;
    throw StoreError(QStringLiteral("Nothing was saved: %1 would be %2 MB, past the limit of %3 MB on a file "
                                    "the store can read back. Make an entry or note shorter, or import fewer "
                                    "entries.")
                         .arg(QFileInfo(path).fileName(), megabytes(size), megabytes(file_limit())));
}

} // namespace core::store
