/*
 * Turns the argument list into independent flags and supplies the two texts the program can print.
 * Parsing only looks arguments up: nothing is removed or rejected, and no flag outranks another
 * here, so precedence is left to whoever reads the result.
 */
#include "app/command_line.h"

#include "app/resources.h"

namespace app {

// Order and repeats make no difference: "--apk --build --apk" sets build and apk, just as "--build
// --apk" does. The comparison is exact and case-sensitive, so "--Build" or "--build=x" sets
// nothing.
CommandLine parse_command_line(const QStringList& arguments) {
    CommandLine result;
    result.build = arguments.contains(QStringLiteral("--build"));
    result.apk = arguments.contains(QStringLiteral("--apk"));
    result.help = arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"));
    result.version = arguments.contains(QStringLiteral("--version"));
    result.lock = arguments.contains(QStringLiteral("--lock"));
    return result;
}

QString help_text() {
    // One arg() call fills every %1, so a literal percent sign followed by a digit in this text
    // would be taken for a marker.
    return QStringLiteral(
               "Usage: %1 [OPTION]...\n"
               "A password generator and encrypted password vault.\n"
               "\n"
               "With no option, opens the %1 window, or brings the window already\n"
               "running on the same data folder (~/.quillvane) to the front.\n"
               "\n"
               "  --lock       lock the running %1 window and end\n"
               "  --build      build the Windows program folder and installer script in dist/\n"
               "  --apk        assemble the mobile project in mobile/ and build its Android package\n"
               "               (--build and --apk together run both, in that order)\n"
               "  -h, --help   print this help and end\n"
               "  --version    print the version and end\n"
               "\n"
               "Any other argument goes to the window, Qt's own options (-style, -platform)\n"
               "among them.\n"
               "\n"
               "Exit status: 0, or 1 when a packaging step fails.\n")
        .arg(APP_NAME);
}

QString version_text() {
    // Both values go in through a single arg() call, so a marker inside the name would not be
    // replaced by the version.
    return QStringLiteral("%1 %2\n"
                          "License GPL-3.0-or-later: GNU GPL version 3 or later.\n"
                          "This is free software: you are free to change and redistribute it.\n"
                          "There is NO WARRANTY, to the extent permitted by law.\n")
        .arg(APP_NAME, APP_VERSION);
}

} // namespace app
