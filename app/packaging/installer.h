#pragma once

#include "app/packaging/console.h"
#include "app/packaging/constants.h"

#include <QString>
#include <QStringList>

// The Windows installer: its Inno Setup script and the compiler run.
namespace app::packaging {

// The lines of the Inno Setup script for this layout.
QStringList installer_script(const Layout& layout);

// The Inno Setup compiler: ISCC or iscc on the search path, then the usual install folders
// (on Windows); an empty text when there is none.
QString find_iscc(const Layout& layout);

// Writes the script afresh and, when the compiler is found, compiles the installer.
void write_iss(const Layout& layout, Console& console);

} // namespace app::packaging
