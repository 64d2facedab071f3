/*
 * Moves an entry after resolving the entry first and the vault second; the copy read here goes to
 * move_entry, and require_done refuses if the entry is gone or changed.
 */
#include "cli/command.h"
#include "cli/entry_lookup.h"

namespace cli {

namespace {
void move(const Arguments& arguments, const Context* context) {
    const QString id = arguments.operands.first();
    const core::Json shown = lookup::entry_by_id(context->vault, id);
    const QString vault_id = lookup::vault_id_named(arguments.operands.at(1));
    lookup::require_done(context->vault.move_entry(id, shown, vault_id), id);
}
} // namespace

Command mv_command() {
    return {{"mv", "ID VAULT", "Move an entry into another vault, named by its name or id.", 2, 2, {}},
            true,
            move};
}

} // namespace cli
