/*
 * Prints a random password without opening the vault: needs_unlock is false, so main passes a null
 * Context, which generate leaves unnamed and unused.
 */
#include "cli/cli_error.h"
#include "cli/command.h"
#include "cli/console.h"
#include "core/password_generator.h"

namespace cli {

namespace {
// The window's length stepper's range.
constexpr int MIN_LENGTH = 8;
// Both limits are repeated as text in the --length help below; change them together.
constexpr int MAX_LENGTH = 64;

void generate(const Arguments& arguments, const Context*) {
    int length = 16;
    if (const std::optional<QString> given = arguments.value("length")) {
        bool ok = false;
        length = given->toInt(&ok);
        // ok is false for text such as "12x" or a number too large for int; "7" parses but is
        // below the minimum.
        if (!ok || length < MIN_LENGTH || length > MAX_LENGTH)
            refuse(QStringLiteral("The length must be a whole number from %1 to %2.")
                       .arg(MIN_LENGTH)
                       .arg(MAX_LENGTH));
    }
    // The options switch a character class off, hence the negations: with none given, all three
    // arguments are true.
    console::print(core::PasswordGenerator().generate(
        length, !arguments.flag("no-upper"), !arguments.flag("no-digits"), !arguments.flag("no-symbols")));
}
} // namespace

Command generate_command() {
    return {{"generate",
             "",
             "Print a new random password, as the window's generator makes it.",
             0,
             0,
             {{"length", "N", "its length, 8 to 64 (16 when not given)"},
              {"no-upper", nullptr, "no upper-case letters"},
              {"no-digits", nullptr, "no digits"},
              {"no-symbols", nullptr, "no symbols"}}},
            false,
            generate};
}

} // namespace cli
