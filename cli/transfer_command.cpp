/*
 * Runs the import and export commands. Import settles the format name, makes a plan from the file,
 * and then either prints the plan's preview or applies the plan and reports the result. Export
 * settles its format, then has the vault write its JSON or the CSV writer one of two layouts. A
 * StoreError from planning an import or from writing an export becomes a refusal with a message
 * for the user.
 */
#include "cli/cli_error.h"
#include "cli/command.h"
#include "cli/console.h"
#include "cli/import_report.h"
#include "core/formats/csv_export.h"
#include "core/formats/import_plan.h"
#include "core/store_error.h"

#include <QByteArray>
#include <optional>

// Import of the program's own export and the other managers' files; export as the program's own
// file or as CSV for leaving.
namespace cli {

namespace {

// A name as the user may type it: any case, "-" for a space ("keepassxc-csv").
QString typed_form(const QString& name) {
    return name.toLower().replace(u' ', u'-');
}

// The import format named, or empty to tell it from the file's content.
QString import_format(const Arguments& arguments) {
    // Only an option left out gives the empty result; an option given with an empty name goes on
    // to the comparison.
    const std::optional<QString> typed = arguments.value("format");
    if (!typed)
        return {};
    // Both sides are brought to the typed form, but the known spelling is returned, so
    // plan_import() gets the name just as known_formats() writes it.
    for (const QString& known : core::formats::known_formats())
        if (typed_form(known) == typed_form(*typed))
            return known;
    refuse(QStringLiteral("No import format is named %1; the formats are: %2.")
               .arg(*typed, core::formats::known_formats().join(QStringLiteral(", "))));
}

void import_file(const Arguments& arguments, const Context*) {
    core::formats::ImportPlan plan;
    try {
        plan = core::formats::plan_import(arguments.operands.first(), import_format(arguments));
    } catch (const core::StoreError& error) {
        refuse(QStringLiteral("Import failed: ") + error.message());
    }
    // The preview is already part of the plan, so a dry run only has to stop before
    // apply_import().
    if (arguments.flag("dry-run")) {
        console::print(import_report(plan.preview, ImportStage::preview));
        return;
    }
    const std::optional<core::formats::ImportPreview> written = core::formats::apply_import(plan);
    // This report is built from what apply_import() returns, not from the plan's preview.
    console::print(import_report(*written, ImportStage::written));
}

enum class ExportFormat { quillvane, keepassxc_csv, bitwarden_csv };

ExportFormat export_format(const Arguments& arguments) {
    const QString typed = typed_form(arguments.value("format").value_or(QStringLiteral("quillvane")));
    if (typed == QLatin1String("quillvane"))
        return ExportFormat::quillvane;
    // Two names for one layout: "csv", "CSV" and "KeePassXC CSV" all end here.
    if (typed == QLatin1String("csv") || typed == QLatin1String("keepassxc-csv"))
        return ExportFormat::keepassxc_csv;
    if (typed == QLatin1String("bitwarden-csv"))
        return ExportFormat::bitwarden_csv;
    // The option surely has a value here: one left out became "quillvane" above and has already
    // returned.
    refuse(QStringLiteral("No export format is named %1; the formats are: quillvane, csv (keepassxc-csv), "
                          "bitwarden-csv.")
               .arg(*arguments.value("format")));
}

void export_file(const Arguments& arguments, const Context* context) {
    const QString& path = arguments.operands.first();
    // Settled before anything is written, so an unknown format name is refused with the target
    // path untouched.
    const ExportFormat format = export_format(arguments);
    // Failures arrive in two ways, as text that export_json() puts here or as a StoreError; both
    // end in the one refusal below.
    QString failure;
    try {
        if (format == ExportFormat::quillvane)
            context->vault.export_json(path, &failure);
        else
            core::formats::export_csv(path, format == ExportFormat::keepassxc_csv
                                                ? core::formats::CsvLayout::keepassxc
                                                : core::formats::CsvLayout::bitwarden);
    } catch (const core::StoreError& error) {
        failure = error.message();
    }
    if (!failure.isEmpty())
        refuse(QStringLiteral("Export failed: ") + failure);
    // Reached only after an export that succeeded, and shown for the JSON and both CSV layouts
    // alike.
    console::print_error(
        QStringLiteral("The export file is not encrypted: anyone who can read it sees every password."));
}

// The --help line of import's --format, naming every format the readers know.
const char* import_format_help() {
    // The option table takes a plain pointer, so the bytes must outlive this call: the static
    // array is built once, on the first call, and kept until the program ends. A local array would
    // leave the pointer dangling.
    static const QByteArray help =
        QStringLiteral(
            "the file's format, told from its content when not given: %1 (any case, - for a space)")
            .arg(core::formats::known_formats().join(QStringLiteral(", ")))
            .toUtf8();
    return help.constData();
}

} // namespace

Command import_command() {
    return {{"import",
             "FILE",
             "Add the logins, secure notes and vaults of an export file (ours or another password "
             "manager's); what is already here is skipped.",
             1,
             1,
             {{"format", "NAME", import_format_help()},
              {"dry-run", nullptr, "only count what would come in; write nothing"}}},
            true,
            import_file};
}

// The format names in this help are written by hand and have to be kept in step with
// export_format() and its refusal text; import's help builds its list from known_formats().
Command export_command() {
    return {{"export",
             "FILE",
             "Write every vault and entry, passwords in plain text, to FILE (mode 0600).",
             1,
             1,
             {{"format", "NAME",
               "quillvane (the default: our JSON, which import reads back whole), csv (KeePassXC's "
               "layout, also keepassxc-csv) or bitwarden-csv (Bitwarden's layout)"}}},
            true,
            export_file};
}

} // namespace cli
