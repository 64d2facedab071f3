#pragma once

#include <QStringList>

namespace app {

// The two packaging flags, matched as whole arguments anywhere on the command line.
struct CommandLine {
    bool build = false;
    bool apk = false;
    bool packaging() const { return build || apk; }
};

CommandLine parse_command_line(const QStringList& arguments);

} // namespace app
