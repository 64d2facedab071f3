/*
 * Works out which items of an import file are new to the store and builds the plan that would add
 * them. The store's logins, site and user pairs, notes, ids and vault names are first indexed in
 * sets and maps; every item of the file is then tried against these and, if new, recorded there as
 * well, so repeats within the file are caught too. The lists are taken in turn: own entries,
 * logins, notes. At the end the counters become the preview, and the finished plan is moved out. A
 * stop along the way discards everything gathered so far.
 */
#include "core/formats/import_merge.h"

#include "core/crypto.h"
#include "core/import_fields.h"
#include "core/vault_groups.h"

#include <map>
#include <set>
#include <tuple>

namespace core::formats {

namespace {

using vault::import_fields::stored_text;
using SiteUser = std::pair<std::string, std::string>;
using Login = std::tuple<std::string, std::string, std::string>;

// Progress is told every so many items, so that a large file is not slowed by it.
constexpr std::size_t PROGRESS_STEP = 256;

constexpr const char* EXTRA_KEYS[] = {"url", "notes", "totp"};

class Merger {
public:
    Merger(const StoreContents& store, qint64 now) : _now(now) {
        for (const Json& entry : store.entries) {
            const std::string site = stored_text(entry, "site"), user = stored_text(entry, "username");
            _logins.emplace(site, user, stored_text(entry, "password"));
            _site_users.emplace(site, user);
            _ids.insert(stored_text(entry, "id"));
        }
        // When two groups share a name, try_emplace keeps the first, so imports into that name go
        // to the earlier vault.
        for (const Json& group : store.groups) {
            const QString name = json::text(group, "name");
            _vaults.try_emplace(name, json::text(group, "id"));
        }
        // Assigned rather than emplaced, so the empty name leads to the reserved vault even if a
        // stored group has no name.
        _vaults[QString()] = vault::DEFAULT_VAULT_ID;
        for (const Json& note : store.notes)
            _notes.emplace(stored_text(note, "title"), stored_text(note, "body"));
    }

    // An entry of the program's own export: a duplicate when its site and user are here.
    void own_entry(const Json& kept) {
        // The insert both tests and records the key. The password plays no part: an entry whose
        // password differs from the stored one is still skipped as a duplicate.
        SiteUser key{stored_text(kept, "site"), stored_text(kept, "username")};
        if (!_site_users.insert(key).second) {
            ++_own_duplicates;
            return;
        }
        Json entry;
        for (const char* field : {"site", "username", "password", "vault_id", "created"})
            entry[field] = kept[field];
        entry["id"] = vault::import_fields::import_id(kept, _ids);
        add_extras(entry, [&](const char* key) { return kept.contains(key) ? kept[key] : Json(); });
        _plan.entries.push_back(std::move(entry));
    }

    // Another program's login: a duplicate when site, user and password are all here.
    void login(const ForeignLogin& login) {
        if (login.site.empty()) {
            ++_untitled;
            return;
        }
        // The full triple is tested before the pair. With (a.com, ann, x) in the store, the same
        // triple is a duplicate, while (a.com, ann, y) is added and counted below as another
        // password for a known user. A second (a.com, ann, y) in the file is then a duplicate.
        if (!_logins.emplace(login.site, login.username, login.password).second) {
            ++_duplicates;
            return;
        }
        if (!_site_users.emplace(login.site, login.username).second)
            ++_plan.preview.same_site_user_other_password;
        Json entry{{"site", login.site}, {"username", login.username}, {"password", login.password}};
        // Looked up only after the duplicate tests, so a file whose logins are all here already
        // makes no vaults.
        entry["vault_id"] = json::to_utf8(vault_id(login.vault));
        entry["created"] = _now;
        entry["id"] = vault::import_fields::import_id(Json::object(), _ids);
        // Pointers avoid copying the texts; they stay valid because the login outlives this call.
        const std::map<std::string, const std::string*> extras{
            {"url", &login.url}, {"notes", &login.notes}, {"totp", &login.totp}};
        // An empty text is turned into null, which add_extras takes to mean that the key is left
        // out.
        add_extras(entry,
                   [&](const char* key) { return extras.at(key)->empty() ? Json() : Json(*extras.at(key)); });
        _plan.entries.push_back(std::move(entry));
    }

    void note(const ForeignNote& note) {
        if (!_notes.emplace(note.title, note.body).second) {
            ++_note_duplicates;
            return;
        }
        _plan.notes.push_back(Json{{"id", json::to_utf8(crypto::random_hex(8))},
                                   {"title", note.title},
                                   {"body", note.body},
                                   {"created", _now},
                                   {"updated", _now}});
    }

    // Must be the last call on a Merger, since it moves the plan out. Each counter feeds both a
    // total and its own reason line: 2 duplicate logins and 1 duplicate note give 3 skipped
    // duplicates and two reasons.
    ImportPlan finish(const ForeignFile& file) {
        ImportPreview& preview = _plan.preview;
        preview.format = file.format;
        preview.logins_added = static_cast<int>(_plan.entries.size());
        preview.notes_added = static_cast<int>(_plan.notes.size());
        preview.duplicates_skipped = _duplicates + _own_duplicates + _note_duplicates;
        preview.others_skipped = file.own_incomplete + _untitled + file.recycled;
        preview.not_imported = file.not_imported;
        reason(_duplicates, QStringLiteral("already here with the same site, user name and password"));
        reason(_own_duplicates, QStringLiteral("already here with the same site and user name"));
        reason(_note_duplicates, QStringLiteral("secure notes already here with the same title and text"));
        reason(file.own_incomplete, QStringLiteral("incomplete (no site or no password)"));
        reason(_untitled, QStringLiteral("with neither a title nor a URL"));
        reason(file.recycled, QStringLiteral("in the recycle bin"));
        return std::move(_plan);
    }

private:
    // A null from value_of leaves the key out of the entry altogether, so no null is ever stored
    // under it.
    template <typename ValueOf> void add_extras(Json& entry, ValueOf value_of) {
        for (const char* key : EXTRA_KEYS)
            if (Json value = value_of(key); !value.is_null())
                entry[key] = std::move(value);
    }

    // Finds a vault by its exact name, case included, or plans a new one. The new id is remembered
    // at once, so ten logins for the same unknown vault make it once and share it.
    QString vault_id(const QString& name) {
        const auto found = _vaults.find(name);
        if (found != _vaults.end())
            return found->second;
        Json group = vault::new_group(crypto::random_hex(8), name, QString(), vault::DEFAULT_GROUP_AVATAR);
        const QString id = json::text(group, "id");
        _vaults.emplace(name, id);
        _plan.vaults.push_back(std::move(group));
        _plan.preview.vaults_made.append(name);
        return id;
    }

    void reason(int count, const QString& why) {
        if (count > 0)
            _plan.preview.skipped_reasons.append(QStringLiteral("%1 %2").arg(count).arg(why));
    }

    qint64 _now;
    ImportPlan _plan;
    std::set<Login> _logins;
    std::set<SiteUser> _site_users;
    std::set<std::string> _ids;
    std::map<QString, QString> _vaults; // name -> id; the first vault of a name wins
    std::set<std::pair<std::string, std::string>> _notes;
    int _duplicates = 0, _own_duplicates = 0, _note_duplicates = 0, _untitled = 0;
};

// Returns false only when stopped. The stop is looked at and progress told before items 0, 256,
// 512 and so on, so 600 items give three reports and the last one is below the total. An empty
// list returns true without looking at the stop.
template <typename Items, typename Take>
bool take_all(const Items& items, Take take, std::stop_token stop, const ProgressFn& progress) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i % PROGRESS_STEP == 0) {
            if (stop.stop_requested())
                return false;
            if (progress)
                progress(i, items.size());
        }
        take(items[i]);
    }
    return true;
}

} // namespace

// A stop requested after the last check still yields a full plan, so callers that must not act
// after a stop have to test the token themselves. Progress starts again from 0 for each list, and
// notes report none.
ImportPlan merge(const ForeignFile& file, const StoreContents& store, qint64 now, std::stop_token stop,
                 const ProgressFn& progress) {
    Merger merger(store, now);
    if (!take_all(
            file.own_entries, [&](const Json& entry) { merger.own_entry(entry); }, stop, progress) ||
        !take_all(
            file.logins, [&](const ForeignLogin& login) { merger.login(login); }, stop, progress) ||
        !take_all(file.notes, [&](const ForeignNote& note) { merger.note(note); }, stop, {}))
        return {};
    return merger.finish(file);
}

} // namespace core::formats
