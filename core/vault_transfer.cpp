#include "core/clock.h"
#include "core/entry_ids.h"
#include "core/export_record.h"
#include "core/folder_lock.h"
#include "core/store.h"
#include "core/vault_entries.h"
#include "core/vault_groups.h"

#include <array>
#include <optional>
#include <set>
#include <utility>

// Export to and import from a plain JSON file the user picked.
namespace core::vault {

namespace {
using EntryKey = std::pair<std::string, std::string>; // (site, user name) as UTF-8

struct ImportField {
    const char* key;
    const char* label; // as the error message names it
};
constexpr ImportField IMPORT_FIELDS[] = {
    {"site", "site"}, {"username", "user name"}, {"password", "password"}};

// The list of entries an import document brings: a bare array, or the `entries` of an object.
const Json& entries_of(const Json& document) {
    if (document.is_array())
        return document;
    if (!document.is_object() || !document.contains("entries"))
        throw StoreError(QStringLiteral("Unrecognised file format."));
    const Json& entries = document["entries"];
    if (!entries.is_array())
        throw StoreError(QStringLiteral("The entries in the file are not a list."));
    return entries;
}

// Site, user name and password of one imported entry, trimmed; missing ones are empty.
std::array<QString, 3> import_fields(const Json& entry, std::size_t number) {
    if (!entry.is_object())
        throw StoreError(QStringLiteral("Entry %1 is not an object.").arg(number));
    std::array<QString, 3> fields;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto found = entry.find(IMPORT_FIELDS[i].key);
        if (found == entry.end())
            continue;
        if (!found->is_string())
            throw StoreError(QStringLiteral("Entry %1: the %2 is not text.")
                                 .arg(number)
                                 .arg(QLatin1String(IMPORT_FIELDS[i].label)));
        fields[i] = json::to_qstring(found->get_ref<const std::string&>()).trimmed();
    }
    return fields;
}

// A value the import keeps as it came (`vault_id`, `created`), bounded in depth so that an export
// of the store, a few levels deeper, still reads back.
Json kept_value(const Json& entry, const char* key, Json fallback, std::size_t number) {
    const auto found = entry.find(key);
    if (found == entry.end())
        return fallback;
    if (json::depth(*found) > json::IMPORT_DEPTH)
        throw StoreError(QStringLiteral("Entry %1: the %2 is nested more than %3 levels deep.")
                             .arg(number)
                             .arg(QLatin1String(key))
                             .arg(json::IMPORT_DEPTH));
    return *found;
}

// The file's id when it is one and no entry here holds it yet, else a new one.
std::string import_id(const Json& entry, std::set<std::string>& held) {
    const auto found = entry.find("id");
    if (found != entry.end() && entry_ids::is_id(*found) && held.insert(found->get<std::string>()).second)
        return found->get<std::string>();
    std::string id;
    do
        id = entry_ids::new_id();
    while (!held.insert(id).second);
    return id;
}

const ImportResult CANCELLED{0, 0, std::nullopt, true};

std::string stored_text(const Json& entry, const char* key) {
    const auto found = entry.find(key);
    return found != entry.end() && found->is_string() ? found->get_ref<const std::string&>() : std::string();
}
} // namespace

bool Vault::export_json(const QString& path, QString* failure) const {
    try {
        Json document{{"app", "QuillVane"},
                      {"version", "2.0.0"},
                      {"exported", clock::now_seconds()},
                      {"groups", get_all_groups()},
                      {"entries", load()}};
        // Every password is in clear here: the safe write keeps it private (0600) and whole, and
        // a crash meanwhile leaves no temporary copy once the program starts again.
        write_export_file(path, QByteArray::fromStdString(json::dump_indented(document, 4)));
        return true;
    } catch (const StoreError& error) {
        if (failure)
            *failure = error.message();
        return false;
    }
}

ImportResult Vault::import_json(const QString& path, std::stop_token stop, const ImportProgress& progress) const {
    try {
        const Json document = store::read_json_file(path);
        const Json& incoming = entries_of(document);

        const store::FolderLock lock;
        Json entries = load();
        std::set<EntryKey> known;
        std::set<std::string> held_ids;
        for (const auto& entry : entries) {
            known.emplace(stored_text(entry, "site"), stored_text(entry, "username"));
            held_ids.insert(stored_text(entry, "id"));
        }
        const qint64 now = clock::now_seconds();

        ImportResult result;
        for (std::size_t i = 0; i < incoming.size(); ++i) {
            if (stop.stop_requested())
                return CANCELLED;
            if (progress)
                progress(i, incoming.size());
            const Json& entry = incoming[i];
            const auto [site, username, password] = import_fields(entry, i + 1);
            EntryKey key{json::to_utf8(site), json::to_utf8(username)};
            if (site.isEmpty() || password.isEmpty() || known.count(key)) {
                ++result.skipped;
                continue;
            }
            Json added{{"site", key.first}, {"username", key.second}, {"password", json::to_utf8(password)}};
            added["vault_id"] = kept_value(entry, "vault_id", json::to_utf8(DEFAULT_VAULT_ID), i + 1);
            added["created"] = kept_value(entry, "created", now, i + 1);
            added["id"] = import_id(entry, held_ids);
            entries.push_back(std::move(added));
            known.insert(std::move(key));
            ++result.imported;
        }
        // The only write comes last, so any failure or stop above leaves the store as it was.
        if (stop.stop_requested())
            return CANCELLED;
        _write(entries);
        return result;
    } catch (const StoreError& error) {
        return {0, 0, error.message()};
    }
}

} // namespace core::vault
