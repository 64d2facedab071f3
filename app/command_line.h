#pragma once

#include <QString>
#include <QStringList>

namespace app {

// The program's own options, each matched as a whole argument anywhere on the command line.
// Everything else goes to the window (Qt's own options such as -style among it).
struct CommandLine {
    bool build = false;
    bool apk = false;
    bool help = false;    // -h or --help
    bool version = false; // --version
    bool lock = false;    // --lock: lock the running window and end
    bool packaging() const { return build || apk; }
    // Printing the help or the version comes before everything else and needs no window.
    bool prints() const { return help || version; }
};

CommandLine parse_command_line(const QStringList& arguments);

// What --help prints: every option, the packaging ones too.
QString help_text();
// What --version prints.
QString version_text();

} // namespace app
