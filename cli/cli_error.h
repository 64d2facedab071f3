#pragma once

#include <QString>

namespace cli {

// The program's exit statuses: scripts tell a wrong master password from a wrong command.
enum class Status { ok = 0, bad_input = 1, wrong_password = 2 };

// Ends a command; its message goes to standard error and its status is the exit status.
struct CliError {
    Status status = Status::bad_input;
    QString message;
};

// Ends the command for wrong input (status 1).
[[noreturn]] inline void refuse(const QString& message) {
    throw CliError{Status::bad_input, message};
}

} // namespace cli
