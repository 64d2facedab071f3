#pragma once

#include "app/packaging/constants.h"

#include <QString>
#include <QStringList>

// Outside tools of the packaging commands, always started with an argument list, never a shell.
namespace app::packaging {

// Exit status reported for a command that cannot be started, as a shell reports a missing one.
inline constexpr int NOT_STARTED = 127;
// Exit status reported for a command that crashed.
inline constexpr int CRASHED = -1;

// The full path of `name` on the search path, or an empty text.
QString find_program(const QString& name);

// Starts command[0] with the other words as its arguments in `dir`, sharing our console, and waits
// for it to end. Returns its exit status, NOT_STARTED or CRASHED.
int run_process(const QStringList& command, const QString& dir);

// The platform's package installer, quiet, for `packages`: apt-get (through sudo unless we are
// root) or, on Windows, MSYS2's pacman.
QStringList package_install_command(const Layout& layout, const QStringList& packages);

} // namespace app::packaging
