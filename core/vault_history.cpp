/*
 * Stores generated passwords as a sealed list with the newest first, reading and rewriting the
 * whole list on each addition. The folder lock spans both steps, so additions made under it do not
 * overwrite each other.
 */
#include "core/vault_history.h"

#include "core/clock.h"
#include "core/folder_lock.h"
#include "core/json_fields.h"
#include "core/store.h"
#include "core/store_lists.h"
#include "core/vault_settings.h"

#include <QFile>

namespace core::vault {

void add_to_history(const QString& password) {
    const store::FolderLock lock;
    Json history = load_history();
    const std::string text = json::to_utf8(password);
    // Only the newest element is compared, so one password may stand in the list twice.
    if (!history.empty() && json::text_equals(history.front(), "password", text))
        return;
    history.insert(history.begin(), Json{{"password", text}, {"created", clock::now_seconds()}});
    // With MAX_HISTORY at 10, an eleventh element makes the size 11 and the erase drops index 10,
    // the oldest.
    if (history.size() > static_cast<std::size_t>(MAX_HISTORY))
        history.erase(history.begin() + MAX_HISTORY, history.end());
    store::write_sealed(HISTORY_FILE(), history, 4);
}

Json load_history() {
    return store::read_sealed_list(HISTORY_FILE());
}

void clear_history() {
    QFile file(HISTORY_FILE());
    if (file.exists() && !file.remove())
        throw StoreError(QStringLiteral("history.json cannot be deleted: %1").arg(file.errorString()));
}

} // namespace core::vault
