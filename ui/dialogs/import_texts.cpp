/*
 * Turns the counts and lists of an import plan into the text shown before and after writing. The
 * question gains a line for each optional matter that applies, and its lists of vaults and
 * left-out items are capped so that they stay short.
 */
#include "ui/dialogs/import_texts.h"

namespace ui::import_texts {

namespace {

// Lines of a list shown before the rest is only counted, so the question fits on the screen.
constexpr qsizetype LISTED = 6;

// Only a count of exactly 1 takes the singular: "1 login", but "0 logins" and "2 logins".
QString counted(int count, const QString& one, const QString& many) {
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? one : many);
}

QString shortened(const QStringList& items, const QString& separator) {
    if (items.size() <= LISTED)
        return items.join(separator);
    // Nine items give the first six and then "and 3 more", joined by the same separator.
    return items.mid(0, LISTED).join(separator) + separator +
           QStringLiteral("and %1 more").arg(items.size() - LISTED);
}

} // namespace

QString preview(const core::formats::ImportPreview& preview) {
    QStringList lines{
        QStringLiteral("Format: %1").arg(preview.format),
        QStringLiteral("To add: %1 and %2.")
            .arg(
                counted(preview.logins_added, QStringLiteral("login"), QStringLiteral("logins")),
                counted(preview.notes_added, QStringLiteral("secure note"), QStringLiteral("secure notes")))};
    if (!preview.skipped_reasons.isEmpty())
        lines.append(QStringLiteral("Skipped: %1.").arg(preview.skipped_reasons.join(QStringLiteral("; "))));
    // The verb is part of the counted phrase so that it agrees with the number: "1 login has", "3
    // logins have".
    if (preview.same_site_user_other_password > 0)
        lines.append(QStringLiteral("%1 the site and user name of one already here with another password: "
                                    "added beside it.")
                         .arg(counted(preview.same_site_user_other_password, QStringLiteral("login has"),
                                      QStringLiteral("logins have"))));
    if (!preview.vaults_made.isEmpty())
        lines.append(
            QStringLiteral("New vaults: %1").arg(shortened(preview.vaults_made, QStringLiteral(", "))));
    if (!preview.not_imported.isEmpty())
        lines.append(
            QStringLiteral("Not imported: %1.").arg(shortened(preview.not_imported, QStringLiteral("; "))));
    return lines.join(QLatin1Char('\n'));
}

QString outcome(const core::formats::ImportPreview& written) {
    // Both kinds of skipped items are summed into one number: 12 logins added, 3 duplicates and 1
    // other read "Imported 12 entries" and "Skipped 4". Notes are not in the first figure and get
    // their own line when there are some.
    QString text = QStringLiteral("Imported %1 entries.\nSkipped %2 (duplicates or invalid).")
                       .arg(written.logins_added)
                       .arg(written.duplicates_skipped + written.others_skipped);
    if (written.notes_added > 0)
        text += QStringLiteral("\nAdded %1.")
                    .arg(counted(written.notes_added, QStringLiteral("secure note"),
                                 QStringLiteral("secure notes")));
    return text;
}

} // namespace ui::import_texts
