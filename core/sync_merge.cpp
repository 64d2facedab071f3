#include "core/sync_merge.h"

#include "core/audit.h"
#include "core/conflict_names.h"
#include "core/crash_points.h"
#include "core/crypto.h"
#include "core/deletions.h"
#include "core/folder_lock.h"
#include "core/folder_trust.h"
#include "core/shared_settings.h"
#include "core/store.h"
#include "core/vault_audit.h"
#include "core/vault_digest.h"
#include "core/vault_history.h"
#include "core/vault_settings.h"

#include <QDir>
#include <QFile>
#include <map>

namespace core::sync {

namespace {

enum class Form { settings, deletions, vaults, entries, notes, history, trail, log_lines };

struct StoreFile {
    const char* name;
    Form form;
    bool sealed;
    int indent;
};

// In the order they are merged: the settings first (they tell which password is the present
// one), the deletions before what they remove, the logs last, so the merge's own records land
// in merged logs.
constexpr StoreFile STORE_FILES[] = {
    {"config.json", Form::settings, false, 4},    {"deleted.json", Form::deletions, true, 2},
    {"vaultgroups.json", Form::vaults, false, 4}, {"vault.json", Form::entries, true, 4},
    {"notes.json", Form::notes, true, 2},         {"history.json", Form::history, true, 4},
    {"audit.json", Form::trail, false, 2},        {"audit.jsonl", Form::log_lines, false, 0},
};

const StoreFile* store_file(const QString& name) {
    for (const StoreFile& file : STORE_FILES)
        if (name == QLatin1String(file.name))
            return &file;
    return nullptr;
}

// Why a copy or its file was not merged.
enum class Unopened { none, waiting, refused };

// The keys a sealed file may be under: the one held, then those of earlier passwords, derived
// once the earlier password has been asked for (once).
class Keys {
public:
    explicit Keys(EarlierPasswordSource source) : _source(std::move(source)) {}

    // The plain text of `bytes`, the content of a file sealed for `name`; `earlier` says whether
    // it took an earlier key (the file is then sealed again under the present one).
    std::optional<QByteArray> open(const QByteArray& bytes, const QString& name, bool& earlier,
                                   Unopened& why) {
        earlier = false;
        if (std::optional<QByteArray> text = crypto::try_open(store::storage_key(), bytes, name.toUtf8()))
            return text;
        const std::vector<QString> salts = vault::shared_settings::earlier_salts(vault::_load_config());
        if (salts.empty()) {
            why = Unopened::refused;
            return std::nullopt;
        }
        ask(salts);
        for (const crypto::Key& key : _earlier)
            if (std::optional<QByteArray> text = crypto::try_open(key, bytes, name.toUtf8())) {
                earlier = true;
                return text;
            }
        why = _given ? Unopened::refused : Unopened::waiting;
        return std::nullopt;
    }

private:
    void ask(const std::vector<QString>& salts) {
        if (_asked)
            return;
        _asked = true;
        const std::optional<QString> password = _source ? _source() : std::nullopt;
        if (!password)
            return;
        _given = true;
        for (const QString& salt : salts)
            _earlier.push_back(crypto::derive_storage_key(password->toUtf8(), salt.toUtf8()));
    }

    EarlierPasswordSource _source;
    bool _asked = false;
    bool _given = false;
    std::vector<crypto::Key> _earlier;
};

// One side of a merge as read: the value, or why it could not be.
struct Side {
    Json value;
    bool needs_reseal = false; // opened with an earlier key, or plain: written again in any case
    Unopened why = Unopened::none;
};

Json parse_text(QByteArray text, const QString& name) {
    try {
        Json value = json::parse(text, name);
        crypto::wipe(text);
        return value;
    } catch (...) {
        crypto::wipe(text);
        throw;
    }
}

// A file of the data folder, or a copy of one, read as `file` is read; a missing file is empty.
Side read_side(const QString& path, const StoreFile& file, Keys& keys) {
    const QString name = QLatin1String(file.name);
    const bool is_object = file.form == Form::settings;
    if (!QFile::exists(path))
        return {is_object ? Json::object() : Json::array()};
    const QByteArray bytes = store::read_store_file(path);
    Side side;
    if (file.form == Form::log_lines) {
        side.value = audit::parse_lines(bytes);
        return side;
    }
    if (!file.sealed) {
        side.value = json::parse(bytes, name);
    } else if (store::is_plain_json(bytes)) {
        // Unsealed text proves nothing about who wrote it: read only where no one else could have.
        if (!store::plain_file_is_trusted(path))
            return {Json(), false, Unopened::refused};
        side.value = json::parse(bytes, name);
        side.needs_reseal = true;
    } else {
        bool earlier = false;
        std::optional<QByteArray> text = keys.open(bytes, name, earlier, side.why);
        if (!text)
            return side;
        side.value = parse_text(std::move(*text), name);
        side.needs_reseal = earlier;
    }
    if (is_object ? !side.value.is_object() : !side.value.is_array())
        throw StoreError(
            QStringLiteral("%1 holds something other than %2.")
                .arg(name, is_object ? QStringLiteral("a settings object") : QStringLiteral("a list")));
    return side;
}

// The digests that vouch for the entry file after a settings merge: recomputed from the entry
// file when the key held opens it; else each side's, until the next entry write settles them.
void settle_digest(Json& settings, const Json& theirs) {
    settings.erase("vault_integrity_pending");
    if (store::has_storage_key() && QFile::exists(vault::VAULT_FILE())) {
        try {
            settings["vault_integrity_hash"] =
                json::to_utf8(vault::_vault_hash(store::read_sealed(vault::VAULT_FILE())));
            return;
        } catch (const StoreError&) {
        }
    }
    const auto their_digest = theirs.find("vault_integrity_hash");
    if (their_digest != theirs.end() && settings.value("vault_integrity_hash", Json()) != *their_digest)
        settings["vault_integrity_pending"] = *their_digest;
}

// The merge of one copy into its file, as values.
merge::Merged merged_value(const StoreFile& file, const Json& ours, const Json& theirs) {
    switch (file.form) {
    case Form::settings:
        return merge::merge_settings(ours, theirs);
    case Form::deletions:
        return {merge::merge_deletions(ours, theirs), {}};
    case Form::vaults:
        return merge::merge_vaults(ours, theirs, deletions::load());
    case Form::entries:
        return merge::merge_entries(ours, theirs, deletions::load());
    case Form::notes:
        return merge::merge_notes(ours, theirs, deletions::load());
    case Form::history:
        return {merge::merge_records(ours, theirs, "created", merge::Order::newest_first, vault::MAX_HISTORY),
                {}};
    case Form::trail:
        return {merge::merge_records(ours, theirs, "ts", merge::Order::newest_first, vault::MAX_AUDIT), {}};
    case Form::log_lines:
        return {merge::merge_records(ours, theirs, "ts", merge::Order::oldest_first, audit::MAX_ENTRIES), {}};
    }
    return {};
}

// The store's own write of a merged file: the commit point of its merge.
void write_merged(const StoreFile& file, const QString& path, const Json& value) {
    crash_points::reached(QStringLiteral("write merged ") + QLatin1String(file.name));
    switch (file.form) {
    case Form::settings:
        vault::save_merged_config(value);
        return;
    case Form::entries:
        store::check_key_is_current();
        vault::write_entries_with_digest(value, store::seal_json(path, value, file.indent));
        return;
    case Form::log_lines: {
        QByteArray lines;
        for (const auto& record : value)
            lines += QByteArray::fromStdString(json::dump_oneline(record)) + json::platform_line_end();
        store::write_file(path, lines);
        return;
    }
    default:
        if (file.sealed)
            store::write_sealed(path, value, file.indent);
        else
            store::write_json_file(path, value, file.indent);
    }
}

// "3 added, 1 changed, 1 deleted"
QString counts_text(const merge::Changes& changes) {
    return QStringLiteral("%1 added, %2 changed, %3 deleted")
        .arg(changes.added)
        .arg(changes.changed)
        .arg(changes.deleted);
}

// The records of a merge in the store's trail and the activity log; a log that cannot be written
// does not undo a merge that has landed.
void record_merge(const QString& copy, const merge::Changes& changes) {
    try {
        vault::add_audit(QStringLiteral("MERGE"), copy + QStringLiteral(": ") + counts_text(changes));
        for (const QString& detail : changes.details)
            audit::log(QStringLiteral("merge"), detail);
    } catch (const StoreError&) {
    }
}

// Merges one copy into its file; what it changed, or why it waits.
void merge_copy(const QString& copy, const StoreFile& file, bool dry_run, Keys& keys, MergeReport& report) {
    const QString path = store::data_file(QLatin1String(file.name));
    const QString copy_path = store::data_file(copy);
    Side theirs;
    try {
        theirs = read_side(copy_path, file, keys);
    } catch (const StoreError&) {
        report.refused.push_back(copy); // a damaged copy is kept as it is, and the others go on
        return;
    }
    const Side ours = theirs.why == Unopened::none ? read_side(path, file, keys) : Side{};
    const Unopened why = theirs.why != Unopened::none ? theirs.why : ours.why;
    if (why != Unopened::none) {
        (why == Unopened::waiting ? report.waiting : report.refused).push_back(copy);
        return;
    }
    merge::Merged merged = merged_value(file, ours.value, theirs.value);
    if (file.form == Form::settings)
        settle_digest(merged.value, theirs.value);
    report.changes += merged.changes;
    report.merged.push_back(copy);
    if (dry_run)
        return;
    if (merged.value != ours.value || ours.needs_reseal)
        write_merged(file, path, merged.value);
    crash_points::reached(QStringLiteral("remove ") + copy);
    store::remove_file(copy_path);
    if (file.form != Form::settings || !merged.changes.details.empty())
        record_merge(copy, merged.changes);
}

bool opens_with_present_key(const QByteArray& bytes, const QString& name) {
    std::optional<QByteArray> text = crypto::try_open(store::storage_key(), bytes, name.toUtf8());
    if (text)
        crypto::wipe(*text);
    return text.has_value();
}

// A sealed file the other computer changed under the earlier password while this one left it
// alone has no copy beside it: it is sealed again under the present key, once the earlier
// password is given.
void reseal_strays(bool dry_run, Keys& keys, MergeReport& report) {
    for (const StoreFile& file : STORE_FILES) {
        const QString name = QLatin1String(file.name);
        const QString path = store::data_file(name);
        if (!file.sealed || !QFile::exists(path))
            continue;
        const QByteArray bytes = store::read_store_file(path);
        if (store::is_plain_json(bytes) || opens_with_present_key(bytes, name))
            continue;
        const Side side = read_side(path, file, keys);
        if (side.why == Unopened::waiting)
            report.waiting.push_back(name);
        else if (side.why == Unopened::none && !dry_run)
            write_merged(file, path, side.value);
    }
}

// The copies of each store file, in merge order.
std::vector<std::pair<QString, const StoreFile*>> copies_in_merge_order() {
    std::vector<std::pair<QString, const StoreFile*>> found;
    for (const QString& copy : conflict_copies())
        found.emplace_back(copy, store_file(*conflict_base_name(copy)));
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    return found;
}

} // namespace

std::vector<QString> conflict_copies() {
    std::vector<QString> copies;
    const QDir dir(store::data_dir());
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        const std::optional<QString> base = conflict_base_name(name);
        if (base && store_file(*base) && !store::is_temp_name(name))
            copies.push_back(name);
    }
    return copies;
}

MergeReport merge_conflict_copies(bool dry_run, const EarlierPasswordSource& earlier_password) {
    MergeReport report;
    report.dry_run = dry_run;
    const bool password_changed = !vault::shared_settings::earlier_salts(vault::_load_config()).empty();
    if (conflict_copies().empty() && !password_changed)
        return report; // the usual case takes no lock
    const store::FolderLock lock;
    Keys keys(earlier_password);
    for (const auto& [copy, file] : copies_in_merge_order())
        merge_copy(copy, *file, dry_run, keys, report);
    if (password_changed)
        reseal_strays(dry_run, keys, report);
    return report;
}

void merge_settings_copies() {
    if (conflict_copies().empty())
        return;
    const store::FolderLock lock;
    Keys keys(nullptr);
    MergeReport report;
    for (const auto& [copy, file] : copies_in_merge_order())
        if (file->form == Form::settings)
            merge_copy(copy, *file, false, keys, report);
}

QString notice(const MergeReport& report) {
    QStringList parts;
    if (report.changes.any())
        parts << QStringLiteral("Merged changes from another computer: ") + counts_text(report.changes);
    if (report.changes.kept > 0)
        parts << QStringLiteral("%1 kept because it changed after it was deleted on the other computer")
                     .arg(report.changes.kept);
    if (!report.waiting.empty())
        parts << QStringLiteral("%1 copy waits for the earlier master password").arg(report.waiting.size());
    if (!report.refused.empty())
        parts << QStringLiteral("%1 copy does not open with this vault's keys and was left as it is")
                     .arg(report.refused.size());
    return parts.join(QStringLiteral("; "));
}

} // namespace core::sync
