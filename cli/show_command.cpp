/*
 * Prints one entry for the show command. show() finds the entry in the vault of its context, then
 * takes one of three paths: the password alone, the current one-time code alone, or a summary that
 * leaves out the password and the code's secret. Input that cannot be served ends in a refusal
 * before the secret in question is printed.
 */
#include "cli/cli_error.h"
#include "cli/command.h"
#include "cli/console.h"
#include "cli/entry_lookup.h"
#include "core/clock.h"
#include "core/totp.h"
#include "core/vault_groups.h"

namespace cli {

namespace {
using core::json::text;

QString current_code(const core::Json& entry) {
    // A missing secret and one that does not parse are refused separately, the second with the
    // parser's own message. The code is worked out for core::clock, so replacing the clock also
    // fixes the code.
    const QString stored = text(entry, "totp");
    if (stored.isEmpty())
        refuse(QStringLiteral("This entry has no one-time code secret."));
    QString error;
    const std::optional<core::totp::Params> params = core::totp::parse(stored, &error);
    if (!params)
        refuse(error);
    return core::totp::code_at(*params, core::clock::now()).code;
}

// Everything but the secrets, one "name: value" line each; the notes' lines indented beneath.
void print_summary(const core::Json& entry) {
    const core::vault::EntryDetails details = core::vault::details_of(entry);
    console::print(QStringLiteral("id: ") + text(entry, "id"));
    console::print(QStringLiteral("site: ") + text(entry, "site"));
    console::print(QStringLiteral("username: ") + text(entry, "username"));
    console::print(QStringLiteral("vault: ") + lookup::vault_name_of(core::vault::get_all_groups(), entry));
    // The lines above are printed for each entry; url, code and notes only when they hold
    // something.
    if (!details.url.isEmpty())
        console::print(QStringLiteral("url: ") + details.url);
    if (!details.totp.isEmpty())
        console::print(QStringLiteral("one-time code: yes (--totp shows it)"));
    if (!details.notes.isEmpty()) {
        console::print(QStringLiteral("notes:"));
        // split keeps empty parts, so a blank line inside the notes stays in place, as the two
        // spaces of the indent.
        for (const QString& line : details.notes.split(u'\n'))
            console::print(QStringLiteral("  ") + line);
    }
}

void show(const Arguments& arguments, const Context* context) {
    // Checked before the lookup, so contradictory flags are refused whether or not the entry
    // exists.
    if (arguments.flag("password") && arguments.flag("totp"))
        refuse(QStringLiteral("Give --password or --totp, not both."));
    const core::Json entry =
        lookup::entry_by_id_or_site(context->vault, arguments.operands.first(), arguments.value("user"));
    if (arguments.flag("password"))
        console::print(text(entry, "password"));
    else if (arguments.flag("totp"))
        console::print(current_code(entry));
    else
        print_summary(entry);
}
} // namespace

Command show_command() {
    return {{"show",
             "ID|SITE",
             "Show one entry, by its id or its site; the password or one-time code only when asked.",
             1,
             1,
             {{"user", "USER", "the entry of this user name, where a site has several"},
              {"password", nullptr, "print the password only"},
              {"totp", nullptr, "print the current one-time code only"}}},
            true,
            show};
}

} // namespace cli
