#pragma once

#include <QtGlobal>
#include <functional>

namespace core::clock {

// Seconds since the Unix epoch, with fraction. Every "now" of the program reads this,
// so a test can move time without waiting.
double now();

// Whole seconds since the epoch (the time stamps of the store files).
qint64 now_seconds();

// Replaces the clock (tests); reset_clock() returns to the system clock.
void set_clock(std::function<double()> source);
void reset_clock();

} // namespace core::clock
