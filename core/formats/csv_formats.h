#pragma once

#include "core/formats/csv_reader.h"
#include "core/formats/foreign_file.h"

#include <QStringList>
#include <stop_token>
#include <string_view>

// The comma-separated exports of the other password managers, told apart by their header row.
namespace core::formats::csv_formats {

// The names of the formats, as the preview shows them and `format` accepts them.
QStringList names();

// The name of the format whose header `header` is, or empty.
QString format_of_header(const std::vector<std::string>& header);

// Reads a whole CSV export (UTF-8, byte-order mark gone). `format` empty: told by the header,
// which must then be one we know; given: the header must be that format's. StoreError with the
// line on anything that cannot be read whole.
ForeignFile read(std::string_view text, const QString& format, std::stop_token stop);

} // namespace core::formats::csv_formats
