#pragma once

#include <QString>

namespace cli {

// Where the passwords come from: the terminal, without echo, or the lines of standard input
// (`--password-stdin`): the master password's line first, then the entry's.
class SecretInput {
public:
    explicit SecretInput(bool from_stdin) : _from_stdin(from_stdin) {}

    QString master_password() const;
    // On a terminal it is asked twice, so a typing slip is not stored unseen.
    QString entry_password() const;

private:
    QString _read(const char* prompt) const;

    bool _from_stdin;
};

} // namespace cli
