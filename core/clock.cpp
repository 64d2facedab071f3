/*
 * Reads the time from a replaceable source; an empty function there means the system clock.
 */
#include "core/clock.h"

#include <QDateTime>
#include <cmath>

namespace core::clock {

namespace {
std::function<double()>& source() {
    static std::function<double()> current;
    return current;
}
} // namespace

double now() {
    if (const auto& replaced = source())
        return replaced();
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

qint64 now_seconds() {
    // floor also rounds down before the epoch: -0.5 gives -1, where the cast alone would give 0.
    return static_cast<qint64>(std::floor(now()));
}

void set_clock(std::function<double()> replacement) {
    source() = std::move(replacement);
}

void reset_clock() {
    source() = nullptr;
}

} // namespace core::clock
