/*
 * Converts the message to the local 8-bit encoding and flushes it at once.
 */
#include "core/error_report.h"

#include <cstdio>

namespace core {

void report_error(const QString& message) {
    std::fprintf(stderr, "QuillVane: %s\n", message.toLocal8Bit().constData());
    std::fflush(stderr);
}

} // namespace core
