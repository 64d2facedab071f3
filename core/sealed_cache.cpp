#include "core/sealed_cache.h"

#include "core/store.h"
#include "core/store_lists.h"

#include <QHash>
#include <condition_variable>
#include <mutex>

namespace core::store {

namespace {

struct Cached {
    FileStamp stamp;
    std::shared_ptr<const Json> content;
};

struct Cache {
    std::mutex mutex; // an import reads on its own thread, and the unlock reads ahead on one
    QHash<QString, Cached> files;
    // The reads under way, by the stamp each began at: a second read of the same file waits for
    // the first rather than opens and parses it again beside it.
    QHash<QString, FileStamp> reading;
    std::condition_variable read_ended;
};

Cache& cache() {
    static Cache instance;
    return instance;
}

// Marks the read of `path` under way until it goes, and wakes those waiting for it.
class ReadUnderWay {
public:
    ReadUnderWay(Cache& shared, const QString& path, const FileStamp& stamp) : _shared(shared), _path(path) {
        _shared.reading.insert(path, stamp);
    }
    ~ReadUnderWay() {
        {
            const std::lock_guard lock(_shared.mutex);
            _shared.reading.remove(_path);
        }
        _shared.read_ended.notify_all();
    }
    ReadUnderWay(const ReadUnderWay&) = delete;
    ReadUnderWay& operator=(const ReadUnderWay&) = delete;

private:
    Cache& _shared;
    const QString _path;
};

} // namespace

std::shared_ptr<const Json> read_sealed_list_cached(const QString& path) {
    // The stamp is taken before the read: a change landing in between makes the next read see a
    // newer stamp rather than keep the old content under the new one.
    const std::optional<FileStamp> stamp = file_stamp(path);
    Cache& shared = cache();
    std::optional<ReadUnderWay> under_way;
    if (stamp) {
        std::unique_lock lock(shared.mutex);
        shared.read_ended.wait(lock, [&] {
            const auto reading = shared.reading.constFind(path);
            return reading == shared.reading.constEnd() || !(*reading == *stamp);
        });
        const auto found = shared.files.constFind(path);
        if (found != shared.files.constEnd() && found->stamp == *stamp)
            return found->content;
        // A read of an older or newer version goes on beside this one and is not waited for.
        if (!shared.reading.contains(path))
            under_way.emplace(shared, path, *stamp);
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
