#pragma once

#include "cli/arguments.h"
#include "cli/secret_input.h"
#include "core/vault_entries.h"

#include <functional>
#include <vector>

namespace cli {

// What an unlocked command works on.
struct Context {
    const core::vault::Vault& vault;
    const SecretInput& input;
};

// One command: its command line, whether it needs the master password, and what it does.
struct Command {
    CommandSpec spec;
    bool needs_unlock = true;
    std::function<void(const Arguments&, const Context*)> run; // Context only when unlocked
};

// Every command, in the order --help lists them. One file each.
Command ls_command();
Command show_command();
Command add_command();
Command edit_command();
Command mv_command();
Command rm_command();
Command generate_command();
Command import_command();
Command export_command();
Command merge_command();

const std::vector<Command>& all_commands();

} // namespace cli
