/*
 * Turns a parsed JSON document into entries ready for the import. The test in is_export is loose
 * and looks only at the outer shape; read gets the list through entries_of, which throws when
 * `entries` is not an array, then builds one object per usable entry in file order. A stop request
 * ends the loop between two entries, and what was gathered by then is returned without an error.
 */
#include "core/formats/own_export.h"

#include "core/clock.h"
#include "core/import_fields.h"
#include "core/vault_groups.h"

namespace core::formats::own_export {

using namespace vault::import_fields;

namespace {
// What an entry of another installation keeps beyond the five keys every entry has.
constexpr const char* EXTRA_KEYS[] = {"url", "notes", "totp", "id"};
} // namespace

bool is_export(const Json& document) {
    return document.is_array() || (document.is_object() && document.contains("entries"));
}

ForeignFile read(const Json& document, std::stop_token stop) {
    const Json& incoming = entries_of(document);
    // Taken once, so that entries without `created` share one time.
    const qint64 now = clock::now_seconds();
    ForeignFile file;
    file.format = NAME;
    file.own_export = true;
    for (std::size_t i = 0; i < incoming.size() && !stop.stop_requested(); ++i) {
        const Json& entry = incoming[i];
        const std::size_t number = i + 1;
        const auto [site, username, password] = trimmed_fields(entry, number);
        // An empty user name is accepted. Skipped entries still count in `number`, so messages
        // keep matching positions in the file.
        if (site.isEmpty() || password.isEmpty()) {
            ++file.own_incomplete;
            continue;
        }
        Json kept{{"site", json::to_utf8(site)},
                  {"username", json::to_utf8(username)},
                  {"password", json::to_utf8(password)}};
        kept["vault_id"] = kept_value(entry, "vault_id", json::to_utf8(vault::DEFAULT_VAULT_ID), number);
        kept["created"] = kept_value(entry, "created", now, number);
        // A key the entry lacks stays absent instead of becoming null, so the null fallback is
        // never stored.
        for (const char* key : EXTRA_KEYS)
            if (entry.contains(key))
                kept[key] = kept_value(entry, key, nullptr, number);
        file.own_entries.push_back(std::move(kept));
    }
    return file;
}

} // namespace core::formats::own_export
