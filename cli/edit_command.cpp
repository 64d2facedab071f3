/*
 * Changes one stored entry: it reads the entry as it stands, lays the given options over it and
 * hands update_entry both the copy it started from and the full new set of fields. require_done
 * then refuses when the outcome says the entry is gone or was changed meanwhile.
 */
#include "cli/command.h"
#include "cli/entry_fields.h"
#include "cli/entry_lookup.h"

namespace cli {

namespace {
using core::json::text;

void edit(const Arguments& arguments, const Context* context) {
    const QString id = arguments.operands.first();
    const core::Json shown = lookup::entry_by_id(context->vault, id);
    // The stored site passes the same check, so an entry whose stored site is blank is refused
    // until --site is given.
    const QString site = entry_fields::required_site(arguments.value("site").value_or(text(shown, "site")));
    const QString user = arguments.value("user").value_or(text(shown, "username")).trimmed();
    const core::vault::EntryDetails details =
        entry_fields::details_over(core::vault::details_of(shown), arguments);
    // Asked for last, after the id and the other fields have passed their checks.
    const QString password =
        arguments.flag("new-password") ? context->input.entry_password() : text(shown, "password");
    lookup::require_done(context->vault.update_entry(id, shown, site, user, password, details), id);
}
} // namespace

Command edit_command() {
    return {{"edit",
             "ID",
             "Change an entry's fields; those not given stay. An empty --url, --notes or --totp removes it.",
             1,
             1,
             {{"site", "SITE", "the new site"},
              {"user", "USER", "the new user name"},
              {"new-password", nullptr, "ask for a new password"},
              entry_fields::URL_OPTION,
              entry_fields::NOTES_OPTION,
              entry_fields::TOTP_OPTION}},
            true,
            edit};
}

} // namespace cli
