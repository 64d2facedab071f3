/*
 * Formats an ImportPreview as text lines, with the stage choosing the wording: "to add" before the
 * import is written, "added" after. The first four lines are there even at zero; the later ones
 * appear when they have something to tell.
 */
#include "cli/import_report.h"

#include <QStringList>

namespace cli {

namespace {
// Gives "3" without reasons and "3 (a; b)" with two.
QString with_reasons(int count, const QStringList& reasons) {
    return reasons.isEmpty() ? QString::number(count)
                             : QStringLiteral("%1 (%2)").arg(count).arg(reasons.join(QStringLiteral("; ")));
}
} // namespace

QString import_report(const core::formats::ImportPreview& preview, ImportStage stage) {
    const bool written = stage == ImportStage::written;
    const QString added = written ? QStringLiteral("added") : QStringLiteral("to add");
    // The two skip counts are printed as one sum: 2 duplicates and 1 other give 3.
    QStringList lines{
        QStringLiteral("Format: %1").arg(preview.format),
        QStringLiteral("Logins %1: %2").arg(added).arg(preview.logins_added),
        QStringLiteral("Secure notes %1: %2").arg(added).arg(preview.notes_added),
        QStringLiteral("Skipped: %1")
            .arg(with_reasons(preview.duplicates_skipped + preview.others_skipped, preview.skipped_reasons))};
    if (preview.same_site_user_other_password > 0)
        lines << QStringLiteral(
                     "Added beside a login with the same site and user name but another password: %1")
                     .arg(preview.same_site_user_other_password);
    // The names go in with the last arg call, so a "%1" inside a vault name is left as it is.
    if (!preview.vaults_made.isEmpty())
        lines << QStringLiteral("Vaults %1: %2")
                     .arg(written ? QStringLiteral("made") : QStringLiteral("to make"))
                     .arg(preview.vaults_made.join(QStringLiteral(", ")));
    if (!preview.not_imported.isEmpty())
        lines << QStringLiteral("Not imported: %1").arg(preview.not_imported.join(QStringLiteral("; ")));
    return lines.join(u'\n');
}

} // namespace cli
