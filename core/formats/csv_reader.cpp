/*
 * Splits CSV text into records, and writes a single record back as text. One cursor with a line
 * counter moves forward through the text: empty lines are skipped, then a record is read field by
 * field, the first character of each field choosing the quoted or unquoted path. The field readers
 * stop on the comma or line end without consuming it; the record reader consumes it. A malformed
 * row ends the whole read with an error naming its line.
 */
#include "core/formats/csv_reader.h"

#include "core/formats/text_checks.h"

#include <QString>

namespace core::formats::csv {

namespace {

class Reader {
public:
    explicit Reader(std::string_view text) : _text(text) {}

    bool at_end() const { return _at >= _text.size(); }
    int line() const { return _line; }

    // Skips line ends standing alone, which end no record.
    void skip_empty_lines() {
        while (!at_end()) {
            if (_text[_at] == '\n')
                advance_line();
            else if (_text.substr(_at, 2) == "\r\n") {
                ++_at;
                advance_line();
            } else
                return;
        }
    }

    // After a comma another field is read even at the end of the text, so a last row of a, gives
    // two fields, the second one empty.
    Record record() {
        Record record{_line, {}};
        const std::size_t start = _at;
        for (;;) {
            // Tested before the field is added: 64 fields pass, a 65th is refused.
            if (record.fields.size() == MAX_FIELDS)
                refuse_at(record.line, QStringLiteral("more than %1 fields in a row").arg(MAX_FIELDS));
            record.fields.push_back(at_end() || _text[_at] != '"' ? unquoted() : quoted(record.line));
            if (_at - start > MAX_RECORD_BYTES)
                refuse_at(record.line, QStringLiteral("a row longer than %1 bytes").arg(MAX_RECORD_BYTES));
            if (at_end())
                return record;
            if (_text[_at] == ',') {
                ++_at;
                continue;
            }
            // A line end: the field readers stop only at a comma or at one.
            if (_text[_at] == '\r')
                ++_at;
            advance_line();
            return record;
        }
    }

private:
    // A CR without an LF after it ends nothing and stays in the field as data.
    bool at_record_end() const { return at_end() || _text[_at] == '\n' || _text.substr(_at, 2) == "\r\n"; }

    void advance_line() {
        ++_at;
        ++_line;
    }

    std::string unquoted() {
        const std::size_t start = _at;
        while (!at_end() && _text[_at] != ',' && !at_record_end()) {
            if (_text[_at] == '"')
                refuse_at(_line, QStringLiteral("a quote inside a field that does not start with one"));
            ++_at;
        }
        return std::string(_text.substr(start, _at - start));
    }

    // An unclosed quote is reported at the record's first line, because the line counter has by
    // then run on to the end of the text.
    std::string quoted(int record_line) {
        std::string field;
        ++_at; // the opening quote
        for (;;) {
            if (at_end())
                refuse_at(record_line, QStringLiteral("a quoted field is not closed"));
            // Tested while the field grows, so an unclosed quote stops at the bound instead of
            // copying the rest of the text.
            if (field.size() > MAX_RECORD_BYTES)
                refuse_at(record_line, QStringLiteral("a row longer than %1 bytes").arg(MAX_RECORD_BYTES));
            const char c = _text[_at];
            if (c == '"') {
                if (_text.substr(_at, 2) == "\"\"") {
                    field += '"';
                    _at += 2;
                    continue;
                }
                ++_at;
                if (!at_end() && _text[_at] != ',' && !at_record_end())
                    refuse_at(_line, QStringLiteral("text after the closing quote of a field"));
                return field;
            }
            field += c;
            // Line breaks inside quotes do not pass through advance_line, so they are counted here
            // to keep later line numbers right.
            if (c == '\n')
                ++_line;
            ++_at;
        }
    }

    std::string_view _text;
    std::size_t _at = 0;
    int _line = 1;
};

} // namespace

std::vector<Record> read(std::string_view text, std::stop_token stop) {
    std::vector<Record> records;
    Reader reader(text);
    for (reader.skip_empty_lines(); !reader.at_end() && !stop.stop_requested(); reader.skip_empty_lines())
        records.push_back(reader.record());
    return records;
}

// The field a"b is written as "a""b"; an empty list gives just the line end.
std::string write_record(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ',';
        line += '"';
        for (const char c : fields[i]) {
            if (c == '"')
                line += '"';
            line += c;
        }
        line += '"';
    }
    return line + "\r\n";
}

} // namespace core::formats::csv
