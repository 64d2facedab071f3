/*
 * Builds the whole CSV text in memory from the stored entries, then hands it to write_export_file
 * in one piece, so a failure while loading or formatting leaves the target untouched. Vault ids
 * are replaced by names, and each layout has a header and a row function that must keep the same
 * columns in the same order. The headers equal those csv_formats recognizes, so an export can be
 * imported again.
 */
#include "core/formats/csv_export.h"

#include "core/export_record.h"
#include "core/formats/csv_reader.h"
#include "core/import_fields.h"
#include "core/vault_entries.h"

#include <QDateTime>
#include <map>

namespace core::formats {

namespace {

using vault::import_fields::stored_text;

// The vault names by id; the reserved vault and unknown ids have none (the root, no folder).
std::map<std::string, std::string> vault_names() {
    // emplace keeps the first name if an id occurs twice. Leaving out the reserved vault makes its
    // entries miss in the lookup, just like those with an unknown id.
    std::map<std::string, std::string> names;
    for (const Json& group : vault::get_all_groups())
        if (json::text(group, "id") != vault::DEFAULT_VAULT_ID)
            names.emplace(stored_text(group, "id"), stored_text(group, "name"));
    return names;
}

// A creation time that is missing or not an integer gives an empty field. Otherwise it is written
// in UTC, so 0 becomes 1970-01-01T00:00:00Z.
std::string time_text(const Json& entry) {
    const auto created = entry.find("created");
    if (created == entry.end() || !created->is_number_integer())
        return {};
    return QDateTime::fromSecsSinceEpoch(created->get<qint64>(), Qt::UTC).toString(Qt::ISODate).toStdString();
}

// The values stand in the order of KEEPASSXC_HEADER. A vault "Work" becomes the group "Root/Work",
// and no vault becomes "Root". The creation time fills both time columns.
std::vector<std::string> keepassxc_row(const Json& entry, const std::string& vault) {
    const std::string time = time_text(entry);
    return {vault.empty() ? "Root" : "Root/" + vault,
            stored_text(entry, "site"),
            stored_text(entry, "username"),
            stored_text(entry, "password"),
            stored_text(entry, "url"),
            stored_text(entry, "notes"),
            stored_text(entry, "totp"),
            "0",
            time,
            time};
}

// The values stand in the order of BITWARDEN_HEADER, with the site as the name. Each row is of
// type login, and favorite and fields stay empty.
std::vector<std::string> bitwarden_row(const Json& entry, const std::string& vault) {
    return {vault,
            "",
            "login",
            stored_text(entry, "site"),
            stored_text(entry, "notes"),
            "",
            "0",
            stored_text(entry, "url"),
            stored_text(entry, "username"),
            stored_text(entry, "password"),
            stored_text(entry, "totp")};
}

// The importer compares headers exactly, so a renamed or moved column here needs the same change
// in the row function and in the format table of csv_formats.
const std::vector<std::string> KEEPASSXC_HEADER{"Group", "Title", "Username", "Password",      "URL",
                                                "Notes", "TOTP",  "Icon",     "Last Modified", "Created"};
const std::vector<std::string> BITWARDEN_HEADER{"folder",         "favorite",       "type",      "name",
                                                "notes",          "fields",         "reprompt",  "login_uri",
                                                "login_username", "login_password", "login_totp"};

} // namespace

void export_csv(const QString& path, CsvLayout layout) {
    const Json entries = vault::Vault().load();
    const std::map<std::string, std::string> names = vault_names();
    const bool keepassxc = layout == CsvLayout::keepassxc;
    std::string text = csv::write_record(keepassxc ? KEEPASSXC_HEADER : BITWARDEN_HEADER);
    for (const Json& entry : entries) {
        const auto name = names.find(stored_text(entry, "vault_id"));
        const std::string vault = name == names.end() ? std::string() : name->second;
        text += csv::write_record(keepassxc ? keepassxc_row(entry, vault) : bitwarden_row(entry, vault));
    }
    vault::write_export_file(path, QByteArray::fromStdString(text));
}

} // namespace core::formats
