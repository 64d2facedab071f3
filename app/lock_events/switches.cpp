/*
 * Reads a lock switch, answering true on core::StoreError; other exceptions reach the caller.
 */
#include "app/lock_events/switches.h"

#include "core/store_error.h"

namespace app::lock_events {

bool wanted(core::vault::Switch which) {
    try {
        return core::vault::get_switch(which);
    } catch (const core::StoreError&) {
        return true;
    }
}

} // namespace app::lock_events
