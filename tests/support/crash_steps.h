#pragma once

#include "core/crash_points.h"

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

} // namespace testing_support
