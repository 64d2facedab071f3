#pragma once

#include "core/store_error.h"

#include <utility>

namespace ui {

// Writes a store error's message to standard error (never a secret: messages name files only).
void report_store_error(const core::StoreError& error);

// Runs one user action. A store error ends it where it happened: what was done stays done,
// the message goes to standard error and the window stays open. True when the action completed.
template <typename Action> bool guarded(Action&& action) {
    try {
        std::forward<Action>(action)();
        return true;
    } catch (const core::StoreError& error) {
        report_store_error(error);
        return false;
    }
}

} // namespace ui
