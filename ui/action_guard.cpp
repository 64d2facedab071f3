#include "ui/action_guard.h"

#include <cstdio>

namespace ui {

void report_store_error(const core::StoreError& error) {
    std::fprintf(stderr, "QuillVane: %s\n", error.what());
    std::fflush(stderr);
}

} // namespace ui
