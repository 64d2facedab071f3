#pragma once

#include <QString>

// Output of the command-line tool, as UTF-8 lines.
namespace cli::console {

void print(const QString& line);       // standard output
void print_error(const QString& line); // standard error

} // namespace cli::console
