#include "core/wiped_stack_thread.h"

#include "core/store_error.h"

#include <openssl/crypto.h>
#include <utility>

#ifdef Q_OS_UNIX
#include <sys/mman.h>
#endif

namespace core {

namespace {
// Argon2's lanes run on threads of their own; what runs here needs little more than the settings
// file's parse and the final hashing.
constexpr std::size_t STACK_SIZE = 4 * 1024 * 1024;
} // namespace

void WipedStackThread::run_work() {
    try {
        _work();
    } catch (...) {
        _failure = std::current_exception();
    }
}

void WipedStackThread::join() {
    wait();
    if (_failure)
        std::rethrow_exception(std::exchange(_failure, nullptr));
}

WipedStackThread::~WipedStackThread() {
    wait();
}

#ifdef Q_OS_UNIX

WipedStackThread::WipedStackThread(std::function<void()> work) : _work(std::move(work)) {
    _stack_size = STACK_SIZE;
    _stack =
        mmap(nullptr, _stack_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (_stack == MAP_FAILED)
        throw StoreError(QStringLiteral("Cannot reserve memory for the key derivation."));
    // Kept out of swap where the limit on locked memory allows; the wipe below holds either way.
    _locked = mlock(_stack, _stack_size) == 0;
    pthread_attr_t attributes;
    bool started = pthread_attr_init(&attributes) == 0;
    if (started) {
        started = pthread_attr_setstack(&attributes, _stack, _stack_size) == 0 &&
                  pthread_create(&_thread, &attributes, &WipedStackThread::run, this) == 0;
        pthread_attr_destroy(&attributes);
    }
    if (!started) {
        release_stack();
        throw StoreError(QStringLiteral("Cannot start the key derivation."));
    }
}

void* WipedStackThread::run(void* self) {
    static_cast<WipedStackThread*>(self)->run_work();
    return nullptr;
}

void WipedStackThread::wait() {
    if (_joined)
        return;
    _joined = true;
    pthread_join(_thread, nullptr);
    release_stack();
}

void WipedStackThread::release_stack() {
    OPENSSL_cleanse(_stack, _stack_size);
    if (_locked)
        munlock(_stack, _stack_size);
    munmap(_stack, _stack_size);
}

#else

// Elsewhere the thread's stack is the system's own.
WipedStackThread::WipedStackThread(std::function<void()> work)
    : _work(std::move(work)), _thread([this] { run_work(); }) {}

void WipedStackThread::wait() {
    if (_joined)
        return;
    _joined = true;
    _thread.join();
}

#endif

} // namespace core
