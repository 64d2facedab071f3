#pragma once

namespace app::packaging {

// Runs the packaging commands the command line asked for (the Windows build first, then the
// mobile build, then the closing banner when both ran). Returns the process exit status.
int run_packaging(bool build, bool apk);

} // namespace app::packaging
