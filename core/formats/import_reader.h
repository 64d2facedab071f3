#pragma once

#include "core/formats/foreign_file.h"

#include <QByteArray>
#include <stop_token>

// One entry to every import reader: the format is told from the content (the JSON's keys, the
// XML's root, the CSV's header row), never from the file's name.
namespace core::formats {

// Reads the whole file's bytes (bounded as the store's files are) in `format`, or in the format its
// content shows when `format` is empty. StoreError with the line and reason when it cannot be
// read whole: an unknown format, invalid UTF-8, a damaged row.
ForeignFile read_import(const QByteArray& bytes, const QString& format = {}, std::stop_token stop = {});

} // namespace core::formats
