#pragma once

#include "cli/arguments.h"
#include "core/vault_entries.h"

#include <QString>

// The checks add and edit make on the fields they are given, as the window's dialogs do.
namespace cli::entry_fields {

// The site trimmed; refused when that leaves nothing.
QString required_site(const QString& site);

// The details of the command line over `current`: --url, --notes and --totp replace their
// detail (an empty value removes it). A one-time code secret that gives no code is refused.
core::vault::EntryDetails details_over(const core::vault::EntryDetails& current, const Arguments& arguments);

// The options that give the details.
extern const OptionSpec URL_OPTION;
extern const OptionSpec NOTES_OPTION;
extern const OptionSpec TOTP_OPTION;

} // namespace cli::entry_fields
