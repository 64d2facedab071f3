#include "core/password_change.h"

#include "core/crash_points.h"
#include "core/deletions.h"
#include "core/folder_lock.h"
#include "core/import_journal.h"
#include "core/notes.h"
#include "core/store.h"
#include "core/vault_settings.h"

#include <QFile>
#include <QFileInfo>
#include <array>
#include <optional>
#include <vector>

namespace core::vault {

namespace {

std::array<QString, 5> sealed_files() {
    return {VAULT_FILE(), HISTORY_FILE(), notes::NOTES_FILE(), deletions::DELETED_FILE(),
            IMPORT_JOURNAL_FILE()};
}

QString name_of(const QString& path) {
    return QFileInfo(path).fileName();
}

// Where the new sealing of a file waits for the commit. It is sealed with its target's name, so
// it opens once it stands in the target's place.
QString side_file(const QString& target) {
    return target + QStringLiteral(".rekey");
}

void remove_side_files(const std::vector<QString>& targets) {
    for (const QString& target : targets)
        QFile::remove(side_file(target));
}

// The targets whose side files were written; a file the old key does not open stays as it is.
std::vector<QString> write_side_files(const crypto::Key& old_key, const crypto::Key& new_key) {
    std::vector<QString> targets;
    try {
        for (const QString& target : sealed_files()) {
            if (!QFile::exists(target))
                continue;
            QByteArray text;
            try {
                text = store::open_sealed_text(target, old_key);
            } catch (const StoreError&) {
                continue;
            }
            crash_points::reached(QStringLiteral("write ") + name_of(side_file(target)));
            store::write_file(side_file(target), store::seal_text(new_key, text, name_of(target)));
            targets.push_back(target);
        }
    } catch (const StoreError&) {
        remove_side_files(targets);
        throw;
    }
    return targets;
}

} // namespace

void change_storage_key(const Json& settings, const crypto::Key& old_key, const crypto::Key& new_key) {
    const std::vector<QString> targets = write_side_files(old_key, new_key);
    const QString dir = store::data_dir();
    try {
        crash_points::reached(QStringLiteral("sync the folder before the commit"));
        store::sync_dir(dir);
        crash_points::reached(QStringLiteral("write config.json"));
        _save_config(settings);
    } catch (const StoreError&) {
        remove_side_files(targets); // the old config.json stands, so the old files are the true ones
        throw;
    }
    store::hold_storage_key(new_key, json::text(settings, "salt"));
    try {
        crash_points::reached(QStringLiteral("sync the folder after the commit"));
        store::sync_dir(dir);
        for (const QString& target : targets) {
            crash_points::reached(QStringLiteral("move into place ") + name_of(target));
            store::replace_file(side_file(target), target);
        }
        crash_points::reached(QStringLiteral("sync the folder after the moves"));
        store::sync_dir(dir);
    } catch (const StoreError& error) {
        throw StoreError(
            QStringLiteral("The password was changed, but the files were not all moved into place (%1). "
                           "The next unlock finishes the change.")
                .arg(error.message()));
    }
}

void finish_interrupted_change(const crypto::Key& key) {
    std::vector<QString> waiting;
    for (const QString& target : sealed_files())
        if (QFile::exists(side_file(target)))
            waiting.push_back(target);
    if (waiting.empty())
        return; // the usual unlock takes no lock and writes nothing
    const store::FolderLock lock;
    bool changed = false;
    for (const QString& target : waiting) {
        const QString side = side_file(target);
        if (!QFile::exists(side))
            continue; // another window finished it meanwhile
        // One that does not open was sealed by a change that never reached its commit.
        std::optional<QByteArray> text =
            crypto::try_open(key, store::read_store_file(side), name_of(target).toUtf8());
        const bool opens = text.has_value();
        if (text)
            crypto::wipe(*text);
        crash_points::reached((opens ? QStringLiteral("move into place ") : QStringLiteral("remove ")) +
                              name_of(side));
        if (opens)
            store::replace_file(side, target);
        else
            store::remove_file(side);
        changed = true;
    }
    if (changed) {
        crash_points::reached(QStringLiteral("sync the folder after finishing"));
        store::sync_dir(store::data_dir());
    }
}

bool sealed_files_exist() {
    for (const QString& path : sealed_files())
        if (QFile::exists(path))
            return true;
    return false;
}

} // namespace core::vault
