#pragma once

#include <QString>
#include <functional>

// A change that spans several files announces each of its writes, syncs and renames here first.
// Tests install a callback that throws at a chosen step: the change stops there as a crash would,
// with no clean-up run, and the files show what a restart would find.
namespace core::crash_points {

using Callback = std::function<void(const QString& step)>;

// An empty callback removes it.
void set_callback(Callback callback);
void reached(const QString& step);

} // namespace core::crash_points
