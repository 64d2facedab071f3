#pragma once

#include "core/vault_settings.h"

namespace app::lock_events {

// Whether a lock switch is on. A settings file that cannot be read counts as on, each switch's
// default: a damaged file must not leave the vault open when the person has gone.
bool wanted(core::vault::Switch which);

} // namespace app::lock_events
