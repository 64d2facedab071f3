/*
 * Turns a parsed Bitwarden export into a ForeignFile. read first maps folder ids to names, then
 * goes through the items once, collecting logins and notes and naming in not_imported the things
 * it notices but does not keep. The lookup helpers take a missing member and JSON null alike as
 * empty and throw StoreError on a wrong type, so one malformed item ends the import instead of
 * being skipped.
 */
#include "core/formats/bitwarden_json.h"

#include "core/store_error.h"

#include <map>

namespace core::formats::bitwarden_json {

namespace {

constexpr int LOGIN = 1;
constexpr int SECURE_NOTE = 2;

[[noreturn]] void refuse_item(std::size_t number, const QString& reason) {
    throw StoreError(QStringLiteral("Item %1: %2").arg(number).arg(reason));
}

// A text member; a missing one or JSON null (some exports write it for an empty value) is empty.
std::string text_of(const Json& object, const char* key, std::size_t number) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return {};
    if (!found->is_string())
        refuse_item(number, QStringLiteral("the %1 is not text").arg(QLatin1String(key)));
    return found->get<std::string>();
}

// Returns a reference, so the empty fallback is static and outlives the call. Any other result
// points into the document, which must stay alive while it is used.
const Json& object_of(const Json& object, const char* key, std::size_t number) {
    static const Json EMPTY = Json::object();
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return EMPTY;
    if (!found->is_object())
        refuse_item(number, QStringLiteral("the %1 is not an object").arg(QLatin1String(key)));
    return *found;
}

// The caller words `what` to fit into the message, because this serves the top-level lists as well
// as the lists of a single item.
const Json& list_of(const Json& object, const char* key, const QString& what) {
    static const Json EMPTY = Json::array();
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return EMPTY;
    if (!found->is_array())
        throw StoreError(QStringLiteral("The %1 are not a list.").arg(what));
    return *found;
}

std::map<std::string, QString> folder_names(const Json& document) {
    std::map<std::string, QString> names;
    const Json& folders = list_of(document, "folders", QStringLiteral("folders"));
    for (std::size_t i = 0; i < folders.size(); ++i) {
        if (!folders[i].is_object())
            throw StoreError(QStringLiteral("Folder %1 is not an object.").arg(i + 1));
        // A folder whose id is null or missing is stored under the empty string. An item without a
        // folderId looks up that same key and so gets this folder's name. Of two folders with the
        // same id, the later name wins.
        names[text_of(folders[i], "id", i + 1)] =
            QString::fromStdString(text_of(folders[i], "name", i + 1)).trimmed();
    }
    return names;
}

void read_login(const Json& item, std::size_t number, const QString& vault, ForeignFile& file) {
    const std::string name = text_of(item, "name", number);
    const Json& login = object_of(item, "login", number);
    std::string url;
    const Json& uris = list_of(login, "uris", QStringLiteral("URLs of item %1").arg(number));
    // Only the first URL is kept, but the loop checks them all, so a later one that is not an
    // object still refuses the item. With three URLs the login gets the first, and one line in
    // not_imported stands for the other two.
    for (std::size_t i = 0; i < uris.size(); ++i) {
        if (!uris[i].is_object())
            refuse_item(number, QStringLiteral("URL %1 is not an object").arg(i + 1));
        if (i == 0)
            url = text_of(uris[i], "uri", number);
    }
    if (uris.size() > 1)
        file.not_imported.append(QStringLiteral("further URLs of %1").arg(quoted_name(name)));
    file.logins.push_back({site_of(name, url), text_of(login, "username", number),
                           text_of(login, "password", number), url, text_of(item, "notes", number),
                           text_of(login, "totp", number), vault});
}

} // namespace

// A document with `entries` is not taken for this export even if it has `items` too. read depends
// on the object test, since value() throws on anything but an object.
bool is_export(const Json& document) {
    return document.is_object() && document.contains("items") && !document.contains("entries");
}

ForeignFile read(const Json& document, std::stop_token stop) {
    if (document.value("encrypted", false) == true)
        throw StoreError(QStringLiteral("This Bitwarden export is encrypted: export it again unencrypted."));
    const std::map<std::string, QString> folders = folder_names(document);
    const Json& items = list_of(document, "items", QStringLiteral("items"));

    ForeignFile file;
    file.format = NAME;
    // A stop request ends the loop without an error and returns the items read so far, so the
    // caller has to look at the token to tell a partial result from a whole one.
    for (std::size_t i = 0; i < items.size() && !stop.stop_requested(); ++i) {
        const Json& item = items[i];
        const std::size_t number = i + 1;
        if (!item.is_object())
            refuse_item(number, QStringLiteral("not an object"));
        const auto type = item.find("type");
        const std::string name = text_of(item, "name", number);
        const auto folder = folders.find(text_of(item, "folderId", number));
        const QString vault = folder == folders.end() ? QString() : folder->second;
        // The type must be the number itself: a missing type or the text "1" ends in the last
        // branch.
        if (type != item.end() && *type == LOGIN)
            read_login(item, number, vault, file);
        else if (type != item.end() && *type == SECURE_NOTE)
            file.notes.push_back({name, text_of(item, "notes", number)});
        else {
            file.not_imported.append(
                QStringLiteral("%1, an item of a type we do not keep").arg(quoted_name(name)));
            continue;
        }
        // Only logins and notes get here. An item of another type has already been reported as a
        // whole, so its parts are not listed again.
        if (!list_of(item, "fields", QStringLiteral("fields of item %1").arg(number)).empty())
            file.not_imported.append(QStringLiteral("custom fields of %1").arg(quoted_name(name)));
        if (!list_of(item, "attachments", QStringLiteral("attachments of item %1").arg(number)).empty())
            file.not_imported.append(QStringLiteral("attachments of %1").arg(quoted_name(name)));
    }
    return file;
}

} // namespace core::formats::bitwarden_json
