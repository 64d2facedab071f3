/*
 * Holds the field checks that add and edit share: add starts from empty details, edit from the
 * stored ones, and both get back a full set or a refusal.
 */
#include "cli/entry_fields.h"

#include "cli/cli_error.h"
#include "core/totp.h"

namespace cli::entry_fields {

const OptionSpec URL_OPTION{"url", "URL", "the entry's web address"};
const OptionSpec NOTES_OPTION{"notes", "TEXT", "the entry's notes"};
const OptionSpec TOTP_OPTION{"totp", "SECRET", "an otpauth:// address or base32 secret for one-time codes"};

QString required_site(const QString& site) {
    const QString trimmed = site.trimmed();
    if (trimmed.isEmpty())
        refuse(QStringLiteral("Website / App name is required."));
    return trimmed;
}

core::vault::EntryDetails details_over(const core::vault::EntryDetails& current, const Arguments& arguments) {
    core::vault::EntryDetails details = current;
    // trimmed() also applies to a kept address, whereas notes keep their outer spaces and line
    // breaks.
    details.url = arguments.value(URL_OPTION.name).value_or(details.url).trimmed();
    details.notes = arguments.value(NOTES_OPTION.name).value_or(details.notes);
    // Only a secret given now is parsed; a stored one is kept unchecked, so it cannot block an
    // edit of other fields.
    if (const std::optional<QString> totp = arguments.value(TOTP_OPTION.name)) {
        details.totp = totp->trimmed();
        QString error;
        if (!details.totp.isEmpty() && !core::totp::parse(details.totp, &error))
            refuse(error);
    }
    return details;
}

} // namespace cli::entry_fields
