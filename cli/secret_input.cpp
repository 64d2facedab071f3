#include "cli/secret_input.h"

#include "cli/cli_error.h"
#include "core/crypto.h"

#include <QByteArray>
#include <csignal>
#include <cstdio>
#include <optional>
#include <termios.h>
#include <unistd.h>

namespace cli {

namespace {
// Far longer than any password; a longer line is refused rather than cut.
constexpr qsizetype MAX_LINE = 4096;

termios saved_terminal{};

// A Ctrl+C while echo is off must not leave the user's terminal without echo.
extern "C" void restore_and_quit(int signal_number) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_terminal);
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

// One line of standard input without its line end; nothing at the end of the input.
std::optional<QByteArray> read_line() {
    QByteArray line;
    char c = 0;
    ssize_t got = 0;
    while ((got = ::read(STDIN_FILENO, &c, 1)) == 1 && c != '\n') {
        if (line.size() == MAX_LINE) {
            core::crypto::wipe(line);
            refuse(QStringLiteral("The password line is too long."));
        }
        line.append(c);
    }
    if (got != 1 && line.isEmpty())
        return std::nullopt;
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

QString take_text(QByteArray& bytes) {
    const QString text = QString::fromUtf8(bytes);
    core::crypto::wipe(bytes);
    return text;
}

std::optional<QByteArray> read_without_echo(const char* prompt) {
    termios quiet{};
    tcgetattr(STDIN_FILENO, &saved_terminal);
    quiet = saved_terminal;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    const auto old_int = std::signal(SIGINT, restore_and_quit);
    const auto old_term = std::signal(SIGTERM, restore_and_quit);
    // Echo goes off (dropping what was typed before) before the prompt shows, so what is typed
    // once the prompt is there is neither shown nor dropped.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    std::fputs(prompt, stderr);
    std::fflush(stderr);
    std::optional<QByteArray> line = read_line();
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_terminal);
    std::signal(SIGINT, old_int);
    std::signal(SIGTERM, old_term);
    std::fputs("\n", stderr);
    return line;
}
} // namespace

std::optional<QString> SecretInput::_read_if_given(const char* prompt) const {
    std::optional<QByteArray> line;
    if (_from_stdin)
        line = read_line();
    else if (isatty(STDIN_FILENO))
        line = read_without_echo(prompt);
    else
        refuse(QStringLiteral("Standard input is not a terminal: give the passwords with --password-stdin."));
    if (!line)
        return std::nullopt;
    return take_text(*line);
}

QString SecretInput::_read(const char* prompt) const {
    std::optional<QString> text = _read_if_given(prompt);
    if (!text)
        refuse(QStringLiteral("No password was given: the input ended."));
    return *text;
}

QString SecretInput::master_password() const {
    return _read("Master password: ");
}

QString SecretInput::entry_password() const {
    const QString password = _read("Entry password: ");
    if (!_from_stdin && password != _read("Repeat the entry password: "))
        refuse(QStringLiteral("The two passwords differ; nothing was changed."));
    if (password.isEmpty())
        refuse(QStringLiteral("The entry password cannot be empty."));
    return password;
}

std::optional<QString> SecretInput::earlier_password() const {
    std::optional<QString> password =
        _read_if_given("Earlier master password (empty: leave the copy waiting): ");
    if (password && password->isEmpty())
        return std::nullopt;
    return password;
}

} // namespace cli
