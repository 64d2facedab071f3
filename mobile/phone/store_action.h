#pragma once

#include <functional>

class QLabel;

namespace phone {

// Runs one user action against the store. A store error ends it there: its message goes to the
// standard error stream and, shortened, to `status` as "Error: ...". Returns whether it ran through.
bool run_store_action(const std::function<void()>& action, QLabel* status);

} // namespace phone
