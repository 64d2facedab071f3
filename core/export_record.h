#pragma once

#include <QByteArray>
#include <QString>

// The plaintext export's temporary copy, noted in the data folder while it exists: a crash while
// an export is written would otherwise leave every password in clear beside the export file.
namespace core::vault {

// The record in the data folder.
QString EXPORT_RECORD_FILE();

// Writes the export through the safe write, noting the temporary file's path in the record before
// any byte goes in, and drops the record once the write has ended either way. StoreError on failure.
void write_export_file(const QString& path, const QByteArray& bytes);

// At start: removes the temporary export file the record names, if a crash left it, then the
// record. Only a regular file named as the safe write names its temporary files is removed.
void remove_leftover_export();

} // namespace core::vault
