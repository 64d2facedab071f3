#include "core/clock.h"
#include "core/entry_ids.h"
#include "core/export_record.h"
#include "core/folder_lock.h"
#include "core/import_fields.h"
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
using namespace import_fields;

const ImportResult CANCELLED{0, 0, std::nullopt, true};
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

ImportResult Vault::import_json(const QString& path, std::stop_token stop,
                                const ImportProgress& progress) const {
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
            const auto [site, username, password] = trimmed_fields(entry, i + 1);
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
