#include "core/sealed_cache.h"

#include "core/store.h"
#include "core/store_lists.h"

#include <QHash>
#include <mutex>

namespace core::store {

namespace {

struct Cached {
    FileStamp stamp;
    std::shared_ptr<const Json> content;
};

struct Cache {
    std::mutex mutex; // an import reads on its own thread
    QHash<QString, Cached> files;
};

Cache& cache() {
    static Cache instance;
    return instance;
}

} // namespace

std::shared_ptr<const Json> read_sealed_list_cached(const QString& path) {
    // The stamp is taken before the read: a change landing in between makes the next read see a
    // newer stamp rather than keep the old content under the new one.
    const std::optional<FileStamp> stamp = file_stamp(path);
    Cache& shared = cache();
    if (stamp) {
        const std::lock_guard lock(shared.mutex);
        const auto found = shared.files.constFind(path);
        if (found != shared.files.constEnd() && found->stamp == *stamp)
            return found->content;
    }
    auto content = std::make_shared<const Json>(read_sealed_list(path));
    if (stamp && has_storage_key()) {
        const std::lock_guard lock(shared.mutex);
        shared.files.insert(path, {*stamp, content});
    }
    return content;
}

void forget_sealed_cache() {
    Cache& shared = cache();
    const std::lock_guard lock(shared.mutex);
    shared.files.clear();
}

} // namespace core::store
