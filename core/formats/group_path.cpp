/*
 * Turns a group path into a vault name, so that Root, Work, " Mail " gives "Work / Mail", and
 * spots the recycle bin by its exact name directly below the root.
 */
#include "core/formats/group_path.h"

namespace core::formats {

QString vault_of_group_path(const QStringList& levels) {
    QStringList kept;
    for (qsizetype i = 1; i < levels.size(); ++i)
        if (const QString level = levels[i].trimmed(); !level.isEmpty())
            kept.append(level);
    return kept.join(QStringLiteral(" / "));
}

bool is_recycle_bin_path(const QStringList& levels) {
    return levels.size() > 1 && levels[1] == QStringLiteral("Recycle Bin");
}

} // namespace core::formats
