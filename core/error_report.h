#pragma once

#include <QString>

namespace core {

// Writes a message to standard error, where the user actions of every program of ours end their
// store errors. Never a secret: store messages name files only.
void report_error(const QString& message);

} // namespace core
