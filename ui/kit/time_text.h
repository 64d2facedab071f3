#pragma once

#include "core/json.h"

#include <QString>
#include <optional>

namespace ui {

// Whole seconds of a JSON number (a fraction rounds down); absent for any other value and for a
// number too large for any calendar, since hand-edited files may hold anything.
std::optional<qint64> json_whole_seconds(const core::Json& value);

// A Unix time in local time, in a QDateTime format, with English month names whatever the
// user's language is.
QString english_local_time(qint64 seconds, const QString& format);

} // namespace ui
