/*
 * Starts the program, picks the command named by the first word and turns refusals into exit
 * statuses. run looks up the command, answers --help, parses the words and, for a command that
 * needs it, unlocks before handing over a Context. Parsing comes before unlocking, so a mistyped
 * option is refused before the master password is asked for. Refusals travel as CliError up to
 * main, which prints the message and returns the status.
 */
#include "cli/cli_error.h"
#include "cli/command.h"
#include "cli/console.h"
#include "cli/unlock.h"
#include "core/process_hardening.h"
#include "core/store.h"

#include <QCoreApplication>

namespace {

const char* const PASSWORD_STDIN = "password-stdin";

QString overview() {
    QString text = QStringLiteral("Usage: quillvane-cli COMMAND [options]\n\n"
                                  "The QuillVane vault from the command line.\n\nCommands:\n");
    for (const cli::Command& command : cli::all_commands())
        text += QStringLiteral("  %1  %2\n")
                    .arg(QLatin1String(command.spec.name), -9)
                    .arg(QLatin1String(command.spec.summary));
    return text + QStringLiteral("\nquillvane-cli COMMAND --help tells more; --version the version.");
}

const cli::Command* command_named(const QString& name) {
    for (const cli::Command& command : cli::all_commands())
        if (name == QLatin1String(command.spec.name))
            return &command;
    return nullptr;
}

// Commands that unlock also read the passwords from standard input on request.
cli::CommandSpec spec_of(const cli::Command& command) {
    // A copy, so that the extra option does not touch the shared command list.
    cli::CommandSpec spec = command.spec;
    if (command.needs_unlock)
        spec.options.push_back({PASSWORD_STDIN, nullptr,
                                "read the master password (then any entry password) "
                                "as lines of standard input"});
    return spec;
}

void run(const QStringList& words) {
    const cli::Command* command = words.isEmpty() ? nullptr : command_named(words.first());
    if (!command)
        cli::refuse(words.isEmpty()
                        ? overview()
                        : QStringLiteral("Unknown command %1.\n\n").arg(words.first()) + overview());
    const cli::CommandSpec spec = spec_of(*command);
    const QStringList rest = words.mid(1);
    // Found anywhere after the command name, --help wins over parsing, so "add --user --help"
    // prints the help.
    if (rest.contains(QStringLiteral("--help"))) {
        cli::console::print(cli::help_text(spec));
        return;
    }
    const cli::Arguments arguments = cli::parse_arguments(spec, rest);
    // merge also comes this way: it unlocks by itself and declares its own password-stdin option.
    if (!command->needs_unlock) {
        command->run(arguments, nullptr);
        return;
    }
    // One SecretInput serves both the unlocking and the command, so under --password-stdin an
    // entry password is read from the line after the master password.
    const cli::SecretInput input(arguments.flag(PASSWORD_STDIN));
    cli::unlock(input);
    const core::vault::Vault vault;
    // Context holds references, so vault and input must outlive the run call.
    const cli::Context context{vault, input};
    command->run(arguments, &context);
}

} // namespace

int main(int argc, char** argv) {
    // Runs before Qt starts and before any password is read.
    core::harden_process();
    QCoreApplication application(argc, argv);
    QStringList words = QCoreApplication::arguments().mid(1);
    // Both are answered before anything else is looked at.
    if (words.value(0) == QLatin1String("--version")) {
        cli::console::print(QStringLiteral("quillvane-cli " QUILLVANE_VERSION));
        return 0;
    }
    if (words.value(0) == QLatin1String("--help")) {
        cli::console::print(overview());
        return 0;
    }
    try {
        // A failure returned here is reported, but the command still runs.
        if (const auto failure = core::store::tighten_data_dir())
            cli::console::print_error(*failure);
        run(words);
        return 0;
    } catch (const cli::CliError& error) {
        cli::console::print_error(error.message);
        return static_cast<int>(error.status);
    } catch (const core::StoreError& error) {
        cli::console::print_error(error.message());
        return static_cast<int>(cli::Status::bad_input);
    }
}
