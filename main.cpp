#include "app/command_line.h"
#include "app/packaging.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// Starts the desktop application; returns the event loop's exit code.
int launch_app(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    const app::CommandLine command_line = app::parse_command_line(arguments);
    if (command_line.packaging())
        return app::packaging::run_packaging(command_line.build, command_line.apk);
    return launch_app(argc, argv);
}
