#pragma once

#include "core/json.h"

#include <QString>

// The activity log audit.jsonl of the user-interface actions, shown by the activity log viewer.
namespace core::audit {

inline constexpr int MAX_ENTRIES = 500;

QString AUDIT_FILE();

void log(const QString& action, const QString& detail = {});
// Records newest first; lines that do not parse are skipped.
Json load();
// The records of the log's text, oldest first (file order); lines that do not parse are skipped.
Json parse_lines(const QByteArray& text);
void clear();

} // namespace core::audit
