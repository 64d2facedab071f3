/*
 * Reduces an entry action's outcome to true or false, passing the message for anything but done to
 * the display.
 */
#include "ui/kit/entry_action.h"

namespace ui {

bool entry_action_done(const ErrorDisplay& display, core::vault::EntryOutcome outcome) {
    if (outcome == core::vault::EntryOutcome::done)
        return true;
    display(core::vault::outcome_message(outcome));
    return false;
}

} // namespace ui
