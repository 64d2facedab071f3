#pragma once

#include "app/packaging/constants.h"

#include <QTextStream>

namespace app::packaging {

// Runs the packaging commands the command line asked for (the Windows build first, then the
// mobile build, then the closing banner when both ran). Returns the process exit status.
int run_packaging(bool build, bool apk);

// The same for a given source tree and system, writing to `out`.
int run_packaging(const Layout& layout, QTextStream& out, bool build, bool apk);

} // namespace app::packaging
