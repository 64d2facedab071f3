#pragma once

#include <cstddef>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

// The comma-separated dialect the password managers write (RFC 4180): fields quoted when they
// hold commas, quotes (doubled) or line breaks; records end with LF or CR LF. Texts are kept as
// they stand, byte for byte.
namespace core::formats::csv {

// Bounds far above any real export, so a hostile file cannot make one row huge.
constexpr std::size_t MAX_FIELDS = 64;
constexpr std::size_t MAX_RECORD_BYTES = 1024 * 1024;

struct Record {
    int line = 0; // where the record starts, from 1
    std::vector<std::string> fields;
};

// Every record of `text` (well-formed UTF-8, its byte-order mark already gone). Empty lines
// between records are no records. Throws StoreError "Line {n}: {reason}" for an unterminated
// quote, text after a closing quote, a quote inside an unquoted field, or a record past the
// bounds; stops early (returning what it has) when `stop` is requested.
std::vector<Record> read(std::string_view text, std::stop_token stop = {});

// One record as these programs write it: every field quoted, quotes doubled, ended by CR LF.
std::string write_record(const std::vector<std::string>& fields);

} // namespace core::formats::csv
