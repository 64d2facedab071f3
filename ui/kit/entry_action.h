#pragma once

#include "core/vault_entries.h"
#include "ui/kit/action_guard.h"

namespace ui {

// An action on one entry by its id that may find the entry gone or changed since it was shown:
// then the user is told why through `display`. True when the action was done.
bool entry_action_done(const ErrorDisplay& display, core::vault::EntryOutcome outcome);

} // namespace ui
