#include "core/vault_digest.h"
#include "core/clock.h"
#include "core/conflict_names.h"
#include "core/crash_points.h"
#include "core/crypto.h"
#include "core/folder_lock.h"
#include "core/json_fields.h"
#include "core/store.h"
#include "core/sync_merge.h"
#include "core/vault_entries.h"
#include "core/vault_settings.h"

#include <QFile>
#include <algorithm>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// The entry file's digest in config.json. An entry write is two files, so its digest goes in
// two steps around the entry file: first as pending, then promoted. The check accepts either,
// so a crash at any point between the writes never looks like tampering.
namespace core::vault {

namespace {
constexpr const char* COMMITTED = "vault_integrity_hash";
constexpr const char* PENDING = "vault_integrity_pending";

// A file changed less than this long ago is read afresh at every check: a write in the same tick
// of the file system's clock as the last read would leave its stamp as it was.
constexpr double SETTLED_SECONDS = 2.0;

// The digest of the entry file as last read, kept while the file is that one. The check runs every
// few seconds while the scan is on; opening and hashing 10,000 entries each time was most of its
// cost.
struct KeptDigest {
    QString path;
    store::FileStamp stamp;
    std::string digest;
};

std::mutex kept_mutex; // an import writes on its own thread
std::optional<KeptDigest> kept;

bool settled(const store::FileStamp& stamp) {
    const double limit = (clock::now() - SETTLED_SECONDS) * 1e9;
    return static_cast<double>(stamp.modified_ns) < limit && static_cast<double>(stamp.changed_ns) < limit;
}

std::string digest_of_file() {
    const QString path = VAULT_FILE();
    // Taken before the read: a change landing in between gives the next check a newer stamp.
    const std::optional<store::FileStamp> stamp = store::file_stamp(path);
    const bool keep = stamp && settled(*stamp);
    if (keep) {
        const std::lock_guard lock(kept_mutex);
        if (kept && kept->path == path && kept->stamp == *stamp)
            return kept->digest;
    }
    std::string digest = json::to_utf8(_vault_hash(store::read_sealed(path)));
    if (keep) {
        const std::lock_guard lock(kept_mutex);
        kept = KeptDigest{path, *stamp, digest};
    }
    return digest;
}

// The digests `settings` holds, committed and pending; false when one was edited into another
// type, which then vouches for nothing.
bool add_digests(const Json& settings, std::vector<std::string>& digests) {
    if (!settings.is_object())
        return false;
    for (const char* key : {COMMITTED, PENDING}) {
        const auto stored = settings.find(key);
        if (stored == settings.end())
            continue;
        if (!stored->is_string())
            return false;
        if (!stored->get_ref<const std::string&>().empty())
            digests.push_back(stored->get<std::string>());
    }
    return true;
}

// A pending digest left by a write whose promotion never came vouches for the entry file when
// that write landed; it is made the committed one before a new pending digest takes its place.
void settle_leftover(Json& settings) {
    const auto pending = settings.find(PENDING);
    if (pending == settings.end() || !pending->is_string() || !QFile::exists(VAULT_FILE()))
        return;
    try {
        if (digest_of_file() == pending->get_ref<const std::string&>())
            settings[COMMITTED] = *pending;
    } catch (const StoreError&) {
        // An entry file the held key does not open (one a merge is about to seal again) vouches
        // for no digest.
    }
}
} // namespace

QString _vault_hash(const Json& entries) {
    const SecretString canonical = json::dump_canonical_secret(entries); // every password in clear
    return crypto::sha256_hex(
        QByteArray::fromRawData(canonical.data(), static_cast<qsizetype>(canonical.size())));
}

void write_entries_with_digest(const Json& entries, const QByteArray& sealed) {
    const store::FolderLock lock;
    const std::string digest = json::to_utf8(_vault_hash(entries));
    crash_points::reached(QStringLiteral("write the pending digest"));
    Json settings = _load_config();
    settle_leftover(settings);
    settings[PENDING] = digest;
    _save_config(settings);
    crash_points::reached(QStringLiteral("write vault.json"));
    store::write_file(VAULT_FILE(), sealed);
    try {
        crash_points::reached(QStringLiteral("promote the digest"));
        update_integrity_hash(entries);
    } catch (const StoreError&) {
        // The entries are saved and the pending digest vouches for them: the save is done, and
        // the next write settles the digest.
    }
}

void update_integrity_hash(const Json& entries) {
    const store::FolderLock lock;
    Json settings = _load_config();
    settings[COMMITTED] = json::to_utf8(_vault_hash(entries));
    settings.erase(PENDING);
    _save_config(settings);
}

bool check_integrity() {
    try {
        std::vector<std::string> digests;
        if (!add_digests(_load_config(), digests))
            return false;
        // Another computer of this vault wrote the entry file along with a config.json that its
        // sync tool kept as a conflict copy: that copy vouches for the entries until the merge.
        for (const QString& copy : sync::conflict_copies()) {
            if (sync::conflict_base_name(copy) != QStringLiteral("config.json"))
                continue;
            try {
                add_digests(store::read_json_file(store::data_file(copy)), digests);
            } catch (const StoreError&) {
                // a damaged copy vouches for nothing
            }
        }
        if (digests.empty() || !QFile::exists(VAULT_FILE()))
            return true;
        const std::string actual = digest_of_file();
        return std::find(digests.begin(), digests.end(), actual) != digests.end();
    } catch (const StoreError&) {
        return false;
    }
}

} // namespace core::vault
