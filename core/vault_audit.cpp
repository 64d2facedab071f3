#include "core/vault_audit.h"

#include "core/clock.h"
#include "core/folder_lock.h"
#include "core/store.h"
#include "core/vault_settings.h"

#include <QFile>

namespace core::vault {

void add_audit(const QString& action, const QString& detail) {
    const store::FolderLock lock;
    Json records = _load_audit();
    records.insert(records.begin(), Json{{"action", json::to_utf8(action)},
                                         {"detail", json::to_utf8(detail)},
                                         {"ts", clock::now_seconds()}});
    if (records.size() > static_cast<std::size_t>(MAX_AUDIT))
        records.erase(records.begin() + MAX_AUDIT, records.end());
    store::write_json_file(AUDIT_FILE(), records, 2);
}

// The trail is a record of its own, never the only copy of anything: a damaged file starts afresh.
Json _load_audit() {
    const QString path = AUDIT_FILE();
    if (!QFile::exists(path))
        return Json::array();
    try {
        Json records = store::read_json_file(path);
        return records.is_array() ? records : Json::array();
    } catch (const StoreError&) {
        return Json::array();
    }
}

} // namespace core::vault
