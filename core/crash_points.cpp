/*
 * Keeps one callback and runs it at each announced step; an exception it throws passes on to the
 * announcer.
 */
#include "core/crash_points.h"

#include <utility>

namespace core::crash_points {

namespace {
Callback& installed() {
    static Callback callback;
    return callback;
}
} // namespace

void set_callback(Callback callback) {
    installed() = std::move(callback);
}

void reached(const QString& step) {
    if (installed())
        installed()(step);
}

} // namespace core::crash_points
