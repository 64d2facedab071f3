/*
 * Builds the command list once, on the first call; main takes pointers into it, which stay valid
 * because it is static and const.
 */
#include "cli/command.h"

namespace cli {

const std::vector<Command>& all_commands() {
    static const std::vector<Command> commands{
        ls_command(), show_command(),     add_command(),    edit_command(),   mv_command(),
        rm_command(), generate_command(), import_command(), export_command(), merge_command()};
    return commands;
}

} // namespace cli
