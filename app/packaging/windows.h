#pragma once

#include "app/packaging/console.h"
#include "app/packaging/constants.h"

// The --build command: the program folder built with CMake and the installer.
namespace app::packaging {

// The bundler is CMake (with Qt's deployment tool on Windows); installs what is missing.
void ensure_bundler(const Layout& layout, Console& console);
// Removes the bundler's work folder and the cache CMake leaves beside the sources after an
// in-source configure.
void clean_build(const Layout& layout, Console& console);
// Configures, builds and installs the packaged program into EXE_DIR.
void build_exe(const Layout& layout, Console& console);
void build_windows(const Layout& layout, Console& console);

} // namespace app::packaging
