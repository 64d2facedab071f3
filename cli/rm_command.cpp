/*
 * Deletes an entry by id without asking for confirmation, passing delete_entry the copy just read;
 * a gone or changed entry is refused.
 */
#include "cli/command.h"
#include "cli/entry_lookup.h"

namespace cli {

namespace {
void remove(const Arguments& arguments, const Context* context) {
    const QString id = arguments.operands.first();
    const core::Json shown = lookup::entry_by_id(context->vault, id);
    lookup::require_done(context->vault.delete_entry(id, shown), id);
}
} // namespace

Command rm_command() {
    return {{"rm", "ID", "Delete an entry.", 1, 1, {}}, true, remove};
}

} // namespace cli
