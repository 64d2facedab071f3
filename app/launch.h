#pragma once

namespace app {

// Starts the desktop application; returns the event loop's exit code.
int launch_app(int argc, char** argv);

} // namespace app
