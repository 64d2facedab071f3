#include "ui/kit/time_text.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>
#include <cstdint>
#include <limits>

namespace ui {

namespace {
// About 31 million years either side of 1970: more than any date a clock would write.
constexpr double MAX_SECONDS = 1e15;
} // namespace

std::optional<qint64> json_whole_seconds(const core::Json& value) {
    if (value.is_number_unsigned()) {
        const auto seconds = value.get<std::uint64_t>();
        if (seconds > static_cast<std::uint64_t>(MAX_SECONDS))
            return std::nullopt;
        return static_cast<qint64>(seconds);
    }
    if (value.is_number_integer()) {
        const auto seconds = value.get<std::int64_t>();
        if (std::fabs(static_cast<double>(seconds)) > MAX_SECONDS)
            return std::nullopt;
        return static_cast<qint64>(seconds);
    }
    if (value.is_number_float()) {
        const double seconds = value.get<double>();
        if (!std::isfinite(seconds) || std::fabs(seconds) > MAX_SECONDS)
            return std::nullopt;
        return static_cast<qint64>(std::floor(seconds));
    }
    return std::nullopt;
}

QString english_local_time(qint64 seconds, const QString& format) {
    // The C locale names the months in English.
    return QLocale::c().toString(QDateTime::fromSecsSinceEpoch(seconds).toLocalTime(), format);
}

} // namespace ui
