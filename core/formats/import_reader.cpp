/*
 * Takes the raw bytes of an import file, decides what kind of text they hold and hands them to the
 * matching reader. The name of the wanted format is checked first, then the encoding, and only
 * then is the content looked at. A named format never overrides the content: if the two disagree,
 * the import is refused.
 */
#include "core/formats/import_reader.h"

#include "core/formats/bitwarden_json.h"
#include "core/formats/csv_formats.h"
#include "core/formats/import_plan.h"
#include "core/formats/keepass_xml.h"
#include "core/formats/own_export.h"
#include "core/formats/text_checks.h"
#include "core/store_error.h"

namespace core::formats {

namespace {

enum class Kind { json, xml, csv };

// Judges by the first character that is not white space. CSV has no mark of its own and is the
// fallback, so plain prose also ends up there and is left to the header check.
Kind kind_of(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        throw StoreError(QStringLiteral("The file is empty."));
    if (text[first] == '{' || text[first] == '[')
        return Kind::json;
    if (text[first] == '<')
        return Kind::xml;
    return Kind::csv;
}

ForeignFile read_json(std::string_view text, const QString& format, std::stop_token stop) {
    const Json document = json::parse(QByteArray(text.data(), static_cast<qsizetype>(text.size())),
                                      QStringLiteral("The import file"));
    const bool bitwarden = bitwarden_json::is_export(document);
    // Any JSON that is not recognised as Bitwarden's goes to the own-export reader, so there is no
    // separate error for unknown JSON here.
    const QString found = bitwarden ? bitwarden_json::NAME : own_export::NAME;
    if (!format.isEmpty() && format != found)
        throw StoreError(QStringLiteral("The file is %1, not %2.").arg(found, format));
    return bitwarden ? bitwarden_json::read(document, stop) : own_export::read(document, stop);
}

ForeignFile read_xml(const QByteArray& bytes, const QString& format, std::stop_token stop) {
    if (!format.isEmpty() && format != keepass_xml::NAME)
        throw StoreError(QStringLiteral("The file is XML, not %1.").arg(format));
    if (!keepass_xml::is_export(bytes))
        throw StoreError(QStringLiteral("Unrecognised file format."));
    return keepass_xml::read(bytes, std::move(stop));
}

} // namespace

QStringList known_formats() {
    return QStringList{own_export::NAME, bitwarden_json::NAME, keepass_xml::NAME} + csv_formats::names();
}

ForeignFile read_import(const QByteArray& bytes, const QString& format, std::stop_token stop) {
    // Tested before the content, so a misspelt name is reported as such and not as a mismatch with
    // the file.
    if (!format.isEmpty() && !known_formats().contains(format))
        throw StoreError(QStringLiteral("No import format is named \"%1\".").arg(format));
    const std::string_view text = without_bom(bytes);
    // Runs before any reader sees the text, since the CSV reader expects well-formed UTF-8.
    if (const auto bad = first_bad_utf8(text))
        refuse_at(line_at(text, *bad), QStringLiteral("text that is not valid UTF-8"));
    switch (kind_of(text)) {
    case Kind::json:
        return read_json(text, format, std::move(stop));
    case Kind::xml:
        // The bytes are rebuilt from the view so that the XML reader gets them without the
        // byte-order mark.
        return read_xml(QByteArray(text.data(), static_cast<qsizetype>(text.size())), format,
                        std::move(stop));
    case Kind::csv:
        break;
    }
    return csv_formats::read(text, format, std::move(stop));
}

} // namespace core::formats
