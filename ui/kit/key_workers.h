#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <stop_token>
#include <thread>
#include <vector>

namespace ui {

// The threads of a window that use the storage key. Each is asked to stop and joined before the
// window locks or goes, so none reads the key once it is wiped, and none writes after that.
class KeyWorkers {
public:
    KeyWorkers() = default;
    KeyWorkers(const KeyWorkers&) = delete;
    KeyWorkers& operator=(const KeyWorkers&) = delete;
    ~KeyWorkers() { stop_all(); }

    // Runs `work` on a thread of its own; `work` ends soon after its token asks it to stop. The
    // returned source asks that one thread to stop.
    std::stop_source start(std::function<void(std::stop_token)> work);
    // Asks every thread to stop and waits until each has ended.
    void stop_all();

private:
    struct Worker {
        std::shared_ptr<std::atomic<bool>> ended;
        std::jthread thread;
    };
    std::vector<Worker> _workers;
};

} // namespace ui
