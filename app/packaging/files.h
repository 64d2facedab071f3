#pragma once

#include "app/packaging/console.h"
#include "app/packaging/constants.h"

#include <QString>
#include <QStringList>

// File work of the packaging commands; a failure that must stop the command goes through `fail`.
namespace app::packaging {

// Creates the folder with its parents.
void make_dir(Console& console, const QString& path);

// Removes a folder with everything in it, a file, or a link (never what it points to),
// ignoring errors; a missing path is skipped.
void remove_path(const QString& path);

// Writes the lines in UTF-8, joined by the platform's line end, with one after the last line
// only when `final_line_end`. Replaces the file safely; readable by everyone, like any build output.
void write_lines(Console& console, const Layout& layout, const QString& path, const QStringList& lines,
                 bool final_line_end);

// Copies a file, keeping its time stamps and permissions.
void copy_file(Console& console, const QString& from, const QString& to);

} // namespace app::packaging
