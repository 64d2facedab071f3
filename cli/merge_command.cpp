#include "cli/command.h"
#include "cli/console.h"
#include "cli/unlock.h"
#include "core/sync_merge.h"

namespace cli {

namespace {
const char* const PASSWORD_STDIN = "password-stdin";

void print_report(const core::sync::MergeReport& report) {
    const QString notice = core::sync::notice(report);
    console::print(notice.isEmpty() ? QStringLiteral("No conflict copies to merge.") : notice);
    for (const QString& detail : report.changes.details)
        console::print(QStringLiteral("  ") + detail);
    for (const QString& copy : report.waiting)
        console::print(QStringLiteral("Waits for the earlier master password: ") + copy);
    for (const QString& copy : report.refused)
        console::print(QStringLiteral("Left as it is (no key of this vault opens it): ") + copy);
    if (report.dry_run && !report.merged.empty())
        console::print(QStringLiteral("Dry run: nothing was written."));
}

// Runs before the entry file is opened: a copy may be sealed under an earlier key, and the merge
// seals the files again under the current one.
void merge(const Arguments& arguments, const Context*) {
    const SecretInput input(arguments.flag(PASSWORD_STDIN));
    unlock(input); // merges config.json's copies first, so the password checked is the newest
    print_report(core::sync::merge_conflict_copies(arguments.flag("dry-run"),
                                                   [&input] { return input.earlier_password(); }));
}
} // namespace

Command merge_command() {
    return {{"merge",
             "",
             "Merge the conflict copies a sync tool left in the data folder, field by field.",
             0,
             0,
             {{"dry-run", nullptr, "only print what would change"},
              {PASSWORD_STDIN, nullptr,
               "read the master password (then the earlier one, if a copy needs it) as lines of standard "
               "input"}}},
            false,
            merge};
}

} // namespace cli
