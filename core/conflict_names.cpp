#include "core/conflict_names.h"

#include <QRegularExpression>
#include <array>

namespace core::sync {

namespace {
// Each form: the stem, the tool's marker, then the extension (the part from the first dot on,
// which a copy keeps at its end).
const std::array<QRegularExpression, 3>& forms() {
    static const std::array<QRegularExpression, 3> patterns{
        QRegularExpression(QStringLiteral(R"(^([^.]+)\.sync-conflict-\d{8}-\d{6}-[A-Z0-9]{7}(\..*)?$)")),
        QRegularExpression(QStringLiteral(R"(^([^.]+) \(conflicted copy \d{4}-\d{2}-\d{2} \d{6}\)(\..*)?$)")),
        QRegularExpression(QStringLiteral(
            R"(^([^.]+) \([^()/]+'s conflicted copy \d{4}-\d{2}-\d{2}(?: \(\d+\))?\)(\..*)?$)")),
    };
    return patterns;
}
} // namespace

std::optional<QString> conflict_base_name(const QString& name) {
    for (const QRegularExpression& form : forms()) {
        const QRegularExpressionMatch match = form.match(name);
        if (match.hasMatch())
            return match.captured(1) + match.captured(2);
    }
    return std::nullopt;
}

} // namespace core::sync
