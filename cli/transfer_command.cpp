#include "cli/cli_error.h"
#include "cli/command.h"
#include "cli/console.h"

// Import and export over the store's own file format.
namespace cli {

namespace {
const QString OWN_FORMAT = QStringLiteral("quillvane");

void require_own_format(const Arguments& arguments) {
    const QString format = arguments.value("format").value_or(OWN_FORMAT);
    if (format != OWN_FORMAT)
        refuse(QStringLiteral("The format %1 is not available yet; only quillvane is.").arg(format));
}

void import_file(const Arguments& arguments, const Context* context) {
    require_own_format(arguments);
    if (arguments.flag("dry-run"))
        refuse(QStringLiteral("--dry-run is not available yet."));
    const core::vault::ImportResult result = context->vault.import_json(arguments.operands.first());
    if (result.error)
        refuse(QStringLiteral("Import failed: ") + *result.error);
    console::print(QStringLiteral("Imported %1 entries.\nSkipped %2 (duplicates or invalid).")
                       .arg(result.imported)
                       .arg(result.skipped));
}

void export_file(const Arguments& arguments, const Context* context) {
    require_own_format(arguments);
    QString failure;
    if (!context->vault.export_json(arguments.operands.first(), &failure))
        refuse(QStringLiteral("Export failed: ") + failure);
    console::print_error(
        QStringLiteral("The export file is not encrypted: anyone who can read it sees every password."));
}
} // namespace

Command import_command() {
    return {{"import",
             "FILE",
             "Add the entries of an export file; entries already here (same site and user) are skipped.",
             1,
             1,
             {{"format", "NAME", "the file's format: quillvane"},
              {"dry-run", nullptr, "only count what would come in"}}},
            true,
            import_file};
}

Command export_command() {
    return {{"export",
             "FILE",
             "Write every vault and entry, passwords in plain text, to FILE.",
             1,
             1,
             {{"format", "NAME", "quillvane (csv is not available yet)"}}},
            true,
            export_file};
}

} // namespace cli
