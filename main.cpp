#include "app/command_line.h"
#include "app/launch.h"
#include "app/packaging.h"

#include <QStringList>

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    const app::CommandLine command_line = app::parse_command_line(arguments);
    if (command_line.packaging())
        return app::packaging::run_packaging(command_line.build, command_line.apk);
    return app::launch_app(argc, argv);
}
