/*
 * Keeps the sealed list of deletions. record() reads the whole list, appends, prunes and writes it
 * back; load() only reads.
 */
#include "core/deletions.h"

#include "core/clock.h"
#include "core/folder_lock.h"
#include "core/store.h"
#include "core/store_lists.h"

namespace core::deletions {

namespace {

const char* kind_name(Kind kind) {
    switch (kind) {
    case Kind::entry:
        return "entry";
    case Kind::vault:
        return "vault";
    case Kind::note:
        return "note";
    }
    return "entry";
}

// A record without a readable time counts as old: it is the first to go.
qint64 deleted_at(const Json& record) {
    if (!record.is_object())
        return 0;
    const auto found = record.find("deleted");
    // A time that is not a whole JSON number, such as text or a fraction, is read as 0.
    return found != record.end() && found->is_number_integer() ? found->get<qint64>() : 0;
}

// The records past MAX_KEPT go, oldest first, but only those older than KEEP_SECONDS.
Json pruned(Json records, qint64 now) {
    if (records.size() <= MAX_KEPT)
        return records;
    // With 10003 records the excess is 3: the first three older than 180 days go. If only one is
    // that old, 10002 stay.
    std::size_t excess = records.size() - MAX_KEPT;
    Json kept = Json::array();
    for (auto& item : records) {
        if (excess > 0 && deleted_at(item) < now - KEEP_SECONDS) {
            --excess;
            continue;
        }
        kept.push_back(std::move(item));
    }
    return kept;
}

} // namespace

QString DELETED_FILE() {
    return store::data_file(QStringLiteral("deleted.json"));
}

void record(Kind kind, const std::vector<std::string>& ids) {
    // Held from the read to the write, so that another holder of the lock cannot add records in
    // between and lose them to this rewrite.
    const store::FolderLock lock;
    Json records = load();
    const qint64 now = clock::now_seconds();
    for (const std::string& id : ids)
        records.push_back(Json{{"kind", kind_name(kind)}, {"id", id}, {"deleted", now}});
    store::write_sealed(DELETED_FILE(), pruned(std::move(records), now), 2);
}

Json load() {
    return store::read_sealed_list(DELETED_FILE());
}

} // namespace core::deletions
