#pragma once

#include <QtGlobal>
#include <cstddef>
#include <exception>
#include <functional>

#ifdef Q_OS_UNIX
#include <pthread.h>
#else
#include <thread>
#endif

namespace core {

// Runs one piece of work on its own thread, whose stack is memory mapped here, locked in RAM where
// the system allows it, and wiped and unmapped once the thread has ended. The C library keeps the
// stacks of ended threads for reuse without clearing them: what a key derivation left in its
// locals would stay readable there for as long as the process runs.
class WipedStackThread {
public:
    explicit WipedStackThread(std::function<void()> work);
    // Waits for the work; what it threw is dropped (call join to see it).
    ~WipedStackThread();
    WipedStackThread(const WipedStackThread&) = delete;
    WipedStackThread& operator=(const WipedStackThread&) = delete;

    // Waits for the work to end and throws again what it threw.
    void join();

private:
    std::function<void()> _work;
    std::exception_ptr _failure;
    bool _joined = false;
#ifdef Q_OS_UNIX
    void* _stack = nullptr;
    std::size_t _stack_size = 0;
    bool _locked = false;
    pthread_t _thread{};
    static void* run(void* self);
    void release_stack();
#else
    std::thread _thread;
#endif
    void run_work();
    void wait();
};

} // namespace core
