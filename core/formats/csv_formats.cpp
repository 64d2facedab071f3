/*
 * Recognizes a password manager's CSV file by its header row and turns its rows into logins and
 * notes. read parses the text, finds the format whose header is equal to the first record, then
 * passes each further row to that format's reader, which picks fields by column name and adds to
 * the shared ForeignFile. A new format therefore needs a table line and a reader, and nothing
 * else. A malformed row ends the import with its line number, while content that a reader notices
 * but cannot keep goes into not_imported.
 */
#include "core/formats/csv_formats.h"

#include "core/formats/group_path.h"
#include "core/formats/text_checks.h"
#include "core/store_error.h"

#include <functional>

namespace core::formats::csv_formats {

namespace {

using Header = std::vector<std::string>;

// One row of a known format, its fields found by their header's names.
class Row {
public:
    // Keeps references only, so the header and the record must outlive the Row. A position found
    // in the header is used in the record unchecked, which holds because read refuses a row of
    // another length before making a Row.
    Row(const Header& header, const csv::Record& record) : _header(header), _record(record) {}
    const std::string& operator[](std::string_view name) const {
        for (std::size_t i = 0; i < _header.size(); ++i)
            if (_header[i] == name)
                return _record.fields[i];
        static const std::string NONE;
        return NONE; // a column that an older version of the format does not have
    }

private:
    const Header& _header;
    const csv::Record& _record;
};

using RowReader = std::function<void(const Row&, ForeignFile&)>;

// One reader serves all header forms of its format, because Row gives an empty text for a column
// that the matched form lacks.
struct CsvFormat {
    QString name;
    std::vector<Header> headers; // the forms the format's header has had
    RowReader read_row;
};

// The column names are passed in because each format has its own. A null `notes` or `totp` says
// that the format has no such column, and the field stays empty.
void add_login(ForeignFile& file, const std::string& title, const std::string& url, const Row& row,
               const char* username, const char* password, const char* notes, const char* totp,
               QString vault) {
    file.logins.push_back({site_of(title, url), row[username], row[password], url,
                           notes ? row[notes] : std::string(), totp ? row[totp] : std::string(),
                           std::move(vault)});
}

void read_bitwarden(const Row& row, ForeignFile& file) {
    const std::string& type = row["type"];
    const QString vault = QString::fromStdString(row["folder"]).trimmed();
    if (type == "note") {
        file.notes.push_back({row["name"], row["notes"]});
    } else if (type == "login") {
        const std::string& uris = row["login_uri"];
        // Several URLs share this column, separated by commas: "one,two" keeps "one" and reports
        // the rest. Without a comma, find gives npos and substr returns the whole text.
        const std::size_t comma = uris.find(',');
        if (comma != std::string::npos)
            file.not_imported.append(QStringLiteral("further URLs of %1").arg(quoted_name(row["name"])));
        add_login(file, row["name"], uris.substr(0, comma), row, "login_username", "login_password", "notes",
                  "login_totp", vault);
    } else {
        file.not_imported.append(
            QStringLiteral("%1, an item of type %2").arg(quoted_name(row["name"]), quoted_name(type)));
        return;
    }
    // Reached by notes and logins alike; other types have returned above, already reported as a
    // whole.
    if (!row["fields"].empty())
        file.not_imported.append(QStringLiteral("custom fields of %1").arg(quoted_name(row["name"])));
}

void read_keepassxc(const Row& row, ForeignFile& file) {
    // "Root/Work" becomes the levels "Root" and "Work". Both the recycle bin test and the vault
    // name work on these levels, and deleted entries are only counted, not imported or listed.
    const QStringList levels = QString::fromStdString(row["Group"]).split(QLatin1Char('/'));
    if (is_recycle_bin_path(levels)) {
        ++file.recycled;
        return;
    }
    add_login(file, row["Title"], row["URL"], row, "Username", "Password", "Notes", "TOTP",
              vault_of_group_path(levels));
}

// The older header has no note column, so its logins get empty notes. There is no vault to take
// over.
void read_chrome(const Row& row, ForeignFile& file) {
    add_login(file, row["name"], row["url"], row, "username", "password", "note", nullptr, {});
}

// This format has no title column, so site_of gets an empty title and has only the URL to go by.
void read_firefox(const Row& row, ForeignFile& file) {
    add_login(file, {}, row["url"], row, "username", "password", nullptr, nullptr, {});
}

void read_onepassword(const Row& row, ForeignFile& file) {
    add_login(file, row["Title"], row["Url"], row, "Username", "Password", "Notes", "OTPAuth", {});
    if (!row["Tags"].empty())
        file.not_imported.append(QStringLiteral("tags of %1").arg(quoted_name(row["Title"])));
}

void read_lastpass(const Row& row, ForeignFile& file) {
    // LastPass marks a secure note with this fixed URL and keeps its text in `extra`. The test has
    // to come first, or the note would become a login with the marker as its URL.
    if (row["url"] == "http://sn") {
        file.notes.push_back({row["name"], row["extra"]});
        return;
    }
    add_login(file, row["name"], row["url"], row, "username", "password", "extra", "totp",
              QString::fromStdString(row["grouping"]).trimmed());
}

// Built on the first call and never changed after, so the pointers format_of returns into it stay
// valid. The order here is also the order of names().
const std::vector<CsvFormat>& formats() {
    static const std::vector<CsvFormat> FORMATS{
        {QStringLiteral("Bitwarden CSV"),
         {{"folder", "favorite", "type", "name", "notes", "fields", "reprompt", "login_uri", "login_username",
           "login_password", "login_totp"}},
         read_bitwarden},
        {QStringLiteral("KeePassXC CSV"),
         {{"Group", "Title", "Username", "Password", "URL", "Notes", "TOTP", "Icon", "Last Modified",
           "Created"}},
         read_keepassxc},
        {QStringLiteral("Chrome CSV"),
         {{"name", "url", "username", "password", "note"}, {"name", "url", "username", "password"}},
         read_chrome},
        {QStringLiteral("Firefox CSV"),
         {{"url", "username", "password", "httpRealm", "formActionOrigin", "guid", "timeCreated",
           "timeLastUsed", "timePasswordChanged"}},
         read_firefox},
        {QStringLiteral("1Password CSV"),
         {{"Title", "Url", "Username", "Password", "OTPAuth", "Favorite", "Archived", "Tags", "Notes"}},
         read_onepassword},
        {QStringLiteral("LastPass CSV"),
         {{"url", "username", "password", "totp", "extra", "name", "grouping", "fav"}},
         read_lastpass},
    };
    return FORMATS;
}

// Column names, their order, their number and their case must all match: a header with one extra
// column is not recognized.
const CsvFormat* format_of(const Header& header) {
    for (const CsvFormat& format : formats())
        for (const Header& known : format.headers)
            if (known == header)
                return &format;
    return nullptr;
}

} // namespace

QStringList names() {
    QStringList found;
    for (const CsvFormat& format : formats())
        found.append(format.name);
    return found;
}

QString format_of_header(const std::vector<std::string>& header) {
    const CsvFormat* format = format_of(header);
    return format ? format->name : QString();
}

// An empty `format` accepts any known header; otherwise the header must belong to the format
// named. A stop request ends the rows early and returns those read so far without an error, so the
// caller must look at the token itself.
ForeignFile read(std::string_view text, const QString& format, std::stop_token stop) {
    const std::vector<csv::Record> records = csv::read(text, stop);
    if (records.empty())
        throw StoreError(QStringLiteral("The file is empty."));
    const csv::Record& header = records.front();
    const CsvFormat* found = format_of(header.fields);
    // refuse_at must not return here, since `found` is dereferenced right after.
    if (!found)
        refuse_at(header.line, QStringLiteral("a header row of no format we know"));
    if (!format.isEmpty() && found->name != format)
        refuse_at(header.line, QStringLiteral("the header row of %1, not of %2").arg(found->name, format));

    ForeignFile file;
    file.format = found->name;
    for (std::size_t i = 1; i < records.size() && !stop.stop_requested(); ++i) {
        const csv::Record& record = records[i];
        // This check must come before the Row is made: with a header of 11 columns, a row of 9
        // would let a lookup of the last column read past its fields.
        if (record.fields.size() != header.fields.size())
            refuse_at(record.line, QStringLiteral("%1 fields where the header has %2")
                                       .arg(record.fields.size())
                                       .arg(header.fields.size()));
        found->read_row(Row(header.fields, record), file);
    }
    return file;
}

} // namespace core::formats::csv_formats
