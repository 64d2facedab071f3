/*
 * Saves one new entry from the command line: the site, user, vault and details are settled first,
 * the password is obtained last, and what save_entry returns is printed. A refused field therefore
 * ends the command before an entry password is asked for.
 */
#include "cli/cli_error.h"
#include "cli/command.h"
#include "cli/console.h"
#include "cli/entry_fields.h"
#include "cli/entry_lookup.h"
#include "core/password_generator.h"

namespace cli {

namespace {
void add(const Arguments& arguments, const Context* context) {
    // first() needs an operand to be there; the limits of 1 and 1 in add_command, checked by
    // parse_arguments, see to that.
    const QString site = entry_fields::required_site(arguments.operands.first());
    const QString user = arguments.value("user").value_or(QString()).trimmed();
    const QString vault_id = arguments.value("vault") ? lookup::vault_id_named(*arguments.value("vault"))
                                                      : core::vault::DEFAULT_VAULT_ID;
    const core::vault::EntryDetails details = entry_fields::details_over({}, arguments);
    // With --generate the input is not read here, so under --password-stdin no line for an entry
    // password is needed.
    const QString password =
        arguments.flag("generate") ? core::PasswordGenerator().generate() : context->input.entry_password();
    console::print(context->vault.save_entry(site, user, password, vault_id, details));
}
} // namespace

Command add_command() {
    return {{"add",
             "SITE",
             "Save a new entry and print its id. Its password is asked for, or generated with --generate.",
             1,
             1,
             {{"user", "USER", "the user name"},
              {"vault", "NAME", "the vault, by name or id (else Not Stored Yet)"},
              entry_fields::URL_OPTION,
              entry_fields::NOTES_OPTION,
              entry_fields::TOTP_OPTION,
              {"generate", nullptr, "generate the password (16 characters, every class)"}}},
            true,
            add};
}

} // namespace cli
