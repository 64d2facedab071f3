#pragma once

#include "core/json.h"

#include <QString>
#include <QStringList>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

// Import of another program's export file (or the program's own): read and compare with the
// store first, show what would happen, then write it all at once.
namespace core::formats {

struct ForeignFile;

// How far a plan has come: `done` of `total` items looked at.
using ProgressFn = std::function<void(std::size_t done, std::size_t total)>;

struct ImportPreview {
    QString format;
    int logins_added = 0;
    int notes_added = 0;
    int duplicates_skipped = 0;
    // Logins whose site and user are already here with another password: added beside them.
    int same_site_user_other_password = 0;
    int others_skipped = 0; // incomplete, untitled or in a recycle bin
    QStringList vaults_made;
    QStringList not_imported;    // what parsed but has no place here (custom fields, attachments)
    QStringList skipped_reasons; // one line per reason, with its count
};

struct ImportPlan {
    ImportPreview preview;
    Json entries = Json::array(); // the new entries, complete (vault_id, created, id)
    Json notes = Json::array();   // the new secure notes
    Json vaults = Json::array();  // the vaults to make
    // What was read, compared with the store again when the plan is applied.
    std::shared_ptr<const ForeignFile> source;
};

// Reads and maps the file and compares it with the store (the key must be held); writes nothing.
// `format` empty: told from the content. Throws StoreError with the line number and reason when
// the file cannot be read whole. A stop requested meanwhile ends it with an empty plan.
ImportPlan plan_import(const QString& path, const QString& format = {}, std::stop_token stop = {},
                       const ProgressFn& progress = {});

// Under the folder lock, compares the plan's file with the store as it is now and writes the new
// vaults, notes and entries with one commit point (see import_journal.h): a crash at any step
// leaves the store as it was or with the whole import, and a failure writes nothing.
// Nothing is written when `stop` is requested. What was written; empty when stopped.
std::optional<ImportPreview> apply_import(const ImportPlan& plan, std::stop_token stop = {},
                                          const ProgressFn& progress = {});

// The names `format` accepts.
QStringList known_formats();

} // namespace core::formats
