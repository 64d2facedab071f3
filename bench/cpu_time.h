#pragma once

// For the idle-CPU benchmarks: the CPU time this process has used, and letting the event loop run
// (timers, repaints) for a while.

#include <QEventLoop>
#include <QTimer>
#include <ctime>

namespace bench {

inline double process_cpu_seconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

inline void run_events_for(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace bench
