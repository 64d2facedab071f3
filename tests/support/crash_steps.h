#pragma once

#include "core/crash_points.h"
#include "core/store_error.h"

#include <QStringList>
#include <functional>

namespace testing_support {

// What a crash leaves: the process is gone, so no clean-up runs.
struct Crash {};

// Stops a change at its step numbered `stop` (0-based) by calling `stop_with`, which throws
// Crash unless told otherwise, or only records the steps when `stop` is negative.
class StepCounter {
public:
    explicit StepCounter(
        int stop = -1, std::function<void()> stop_with = [] { throw Crash{}; }) {
        core::crash_points::set_callback([this, stop, stop_with](const QString& step) {
            if (static_cast<int>(steps.size()) == stop)
                stop_with();
            steps << step;
        });
    }
    ~StepCounter() { core::crash_points::set_callback({}); }
    StepCounter(const StepCounter&) = delete;
    StepCounter& operator=(const StepCounter&) = delete;
    QStringList steps;
};

// What the caller of a stopped change came to know: that it was done, that it failed with a store
// error, or nothing at all (the process died).
enum class Told { done, failed, nothing };

inline const std::function<void()> CRASH = [] { throw Crash{}; };
inline const std::function<void()> DISK_FULL = [] {
    throw core::StoreError(QStringLiteral("No space left on device"));
};

// Runs `change` (which says what it tells its caller), stopped at step `stop` by `stop_with`.
template <typename Change>
Told told_when_stopped(int stop, const std::function<void()>& stop_with, Change&& change) {
    const StepCounter counter(stop, stop_with);
    try {
        return change();
    } catch (const Crash&) {
        return Told::nothing;
    } catch (const core::StoreError&) {
        return Told::failed;
    }
}

} // namespace testing_support
