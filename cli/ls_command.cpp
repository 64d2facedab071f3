/*
 * Prints matching entries one line at a time, as tab-separated text or, with --json, as JSON
 * objects; both forms take the vault name from vault_name_of.
 */
#include "cli/command.h"
#include "cli/console.h"
#include "cli/entry_lookup.h"
#include "core/list_query.h"
#include "core/vault_groups.h"

namespace cli {

namespace {
// The same fields as the plain line, for scripts: never the password.
QString json_line(const core::Json& groups, const core::Json& entry) {
    using core::json::text;
    using core::json::to_utf8;
    // Fields are picked by name, so whatever else an entry holds stays out of the output until it
    // is added here.
    const core::Json fields{{"id", to_utf8(text(entry, "id"))},
                            {"vault", to_utf8(lookup::vault_name_of(groups, entry))},
                            {"site", to_utf8(text(entry, "site"))},
                            {"username", to_utf8(text(entry, "username"))}};
    return QString::fromStdString(core::json::dump_oneline(fields));
}

void list(const Arguments& arguments, const Context* context) {
    // value(0) gives an empty string when no QUERY was given, where first() would need an operand.
    const QString query = arguments.operands.value(0).toLower();
    const bool as_json = arguments.flag("json");
    // Read once, ahead of the loop, and reused for the vault name on each line.
    const core::Json groups = core::vault::get_all_groups();
    for (const core::Json& entry : context->vault.load())
        if (core::list_query::matches(entry, query))
            console::print(as_json ? json_line(groups, entry) : lookup::entry_line(groups, entry));
}
} // namespace

Command ls_command() {
    return {{"ls",
             "[QUERY]",
             "List the entries whose site or user name holds QUERY: id, vault, site and user, tab-separated.",
             0,
             1,
             {{"json", nullptr, "one JSON object a line, with the same fields"}}},
            true,
            list};
}

} // namespace cli
