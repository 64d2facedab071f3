#include "ui/kit/key_workers.h"

#include <algorithm>

namespace ui {

std::stop_source KeyWorkers::start(std::function<void(std::stop_token)> work) {
    // Threads that have ended are joined at once, so the list holds only the running ones.
    std::erase_if(_workers, [](const Worker& worker) { return worker.ended->load(); });
    auto ended = std::make_shared<std::atomic<bool>>(false);
    std::jthread thread([work = std::move(work), ended](std::stop_token stop) {
        work(std::move(stop));
        ended->store(true);
    });
    std::stop_source source = thread.get_stop_source();
    _workers.push_back({std::move(ended), std::move(thread)});
    return source;
}

void KeyWorkers::stop_all() {
    for (Worker& worker : _workers)
        worker.thread.request_stop();
    _workers.clear(); // each jthread joins as it goes
}

} // namespace ui
