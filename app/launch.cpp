/*
 * Constructs a QCoreApplication from the process arguments for the length of the call and returns
 * 0.
 */
#include "app/launch.h"

#include <QCoreApplication>

namespace app {

int launch_app(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return 0;
}

} // namespace app
