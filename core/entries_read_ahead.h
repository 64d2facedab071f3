#pragma once

#include "core/wiped_stack_thread.h"

namespace core::vault {

// Opens and parses the entry file into the read cache on a worker while the caller goes on (the
// main window builds its widgets meanwhile). The caller's own first read then finds it there, or
// waits for it, rather than opens it again. Its end waits for the worker; a failure is dropped,
// since the caller's own read meets it again and tells it.
class EntriesReadAhead {
public:
    EntriesReadAhead();

private:
    // The decrypted entries pass through its locals.
    WipedStackThread _worker;
};

} // namespace core::vault
