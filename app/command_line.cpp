#include "app/command_line.h"

namespace app {

CommandLine parse_command_line(const QStringList& arguments) {
    CommandLine result;
    result.build = arguments.contains(QStringLiteral("--build"));
    result.apk = arguments.contains(QStringLiteral("--apk"));
    return result;
}

} // namespace app
