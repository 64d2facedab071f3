/*
 * Writes lines as UTF-8 whatever the locale, and flushes after each so that standard output and
 * standard error keep their order in a shared terminal.
 */
#include "cli/console.h"

#include <cstdio>

namespace cli::console {

namespace {
void write_line(std::FILE* stream, const QString& line) {
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}
} // namespace

void print(const QString& line) {
    write_line(stdout, line);
}

void print_error(const QString& line) {
    write_line(stderr, line);
}

} // namespace cli::console
