#pragma once

#include "cli/secret_input.h"

namespace cli {

// Checks the master password through the store's own verification, with its lockout and counter
// (shared with the window), and holds the storage key. A refusal is a CliError of status 2.
void unlock(const SecretInput& input);

} // namespace cli
