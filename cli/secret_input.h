#pragma once

#include <QString>
#include <optional>

namespace cli {

// Where the passwords come from: the terminal, without echo, or the lines of standard input
// (`--password-stdin`): the master password's line first, then the entry's.
class SecretInput {
public:
    explicit SecretInput(bool from_stdin) : _from_stdin(from_stdin) {}

    QString master_password() const;
    // On a terminal it is asked twice, so a typing slip is not stored unseen.
    QString entry_password() const;
    // The master password a conflict copy from before a password change is sealed under; none when
    // the user gives none (an empty line or the end of the input).
    std::optional<QString> earlier_password() const;

private:
    QString _read(const char* prompt) const;
    std::optional<QString> _read_if_given(const char* prompt) const;

    bool _from_stdin;
};

} // namespace cli
