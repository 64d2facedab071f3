#pragma once

#include <QString>
#include <QStringList>

// Which core sources a copy of some core modules needs in order to build on its own.
namespace app::packaging {

// The file names in `core_dir` that `modules` need: each module's own headers and sources
// (`vault.h`, `vault_entries.cpp`, ...) first, in module order and then name order; then, in name
// order, every header they include, directly or through other copied files, and the sources that
// implement those headers (the source of the same name, and every source whose first include is
// that header). Worked out from the files themselves, so a new core file comes along once it is
// included.
QStringList core_closure(const QString& core_dir, const QStringList& modules);

} // namespace app::packaging
