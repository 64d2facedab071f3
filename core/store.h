#pragma once

#include "core/crypto.h"
#include "core/file_limit.h"
#include "core/file_read.h"
#include "core/json.h"
#include "core/safe_write.h"
#include "core/store_error.h"

#include <QString>
#include <optional>

namespace core::store {

// ~/.quillvane, worked out from the current HOME each time so tests can move it.
QString data_dir();
// data_dir() joined with a file name.
QString data_file(const QString& name);
// Creates the data directory (mode 0700) with its parents when missing.
void ensure_data_dir();
// Makes an existing data directory that group or others may use private (0700). Nothing when it
// is missing or already private; the reason when the change of mode fails (a read-only mount).
std::optional<QString> tighten_data_dir();

// Reads a whole file; throws StoreError when it cannot be read (a missing file included:
// callers that have a default for a missing file check for it first).
QByteArray read_file(const QString& path);
// Moves a file over another in one step (a rename), replacing it; StoreError on failure.
void replace_file(const QString& from, const QString& to);
// Deletes a file; StoreError when it exists and cannot be deleted.
void remove_file(const QString& path);
// Appends bytes (audit.jsonl); creates the file with mode 0600.
void append_file(const QString& path, const QByteArray& bytes);

// What tells one version of a file on disk from another, for reading a file again only once it
// has changed. Missing where the file is missing, or where the system does not say.
struct FileStamp {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modified_ns = 0;
    qint64 changed_ns = 0;
    bool operator==(const FileStamp&) const = default;
};
std::optional<FileStamp> file_stamp(const QString& path);

// Plain JSON files (config.json, vaultgroups.json, audit.json, the export file).
Json read_json_file(const QString& path);
void write_json_file(const QString& path, const Json& value, int indent);

// Whether the content of a sealed file is plain JSON from an earlier version.
bool is_plain_json(const QByteArray& content);

// Sealed files (vault.json, history.json, notes.json). Plain JSON from an earlier version is
// read as such, even with no key held; everything else is opened with the held storage key.
// write_sealed always seals (LF line breaks inside) and needs a held key.
Json read_sealed(const QString& path);
void write_sealed(const QString& path, const Json& value, int indent);
// The sealed bytes write_sealed would write to `path`, for a caller that writes them itself;
// StoreError when they would pass the read limit.
QByteArray seal_json(const QString& path, const Json& value, int indent);
// The plain JSON text inside a sealed (or legacy plain) file, opened with `key`.
QByteArray open_sealed_text(const QString& path, const crypto::Key& key);
// Plain JSON text sealed for the file named `file_name`; the text is wiped once sealed.
QByteArray seal_text(const crypto::Key& key, QByteArray& text, const QString& file_name);

// The storage key held in memory between an unlock and the next login window, with the salt of
// config.json it belongs to: once another process changes the password (or wipes the vault), the
// folder's salt differs and this process must write nothing sealed.
bool has_storage_key();
const crypto::Key& storage_key(); // throws StoreError when none is held
void hold_storage_key(const crypto::Key& key, const QString& salt);
// Bound to the folder's salt as it stands now (set-ups that made the folder themselves).
void hold_storage_key(const crypto::Key& key);
void forget_storage_key();
// The `salt` text of config.json; "" when the file or the member is missing or not text.
QString folder_salt();
// A StoreError of kind stale_key when the held key's salt is no longer the folder's; one of kind
// failure when no key is held. Called under the FolderLock before every sealed write.
void check_key_is_current();

} // namespace core::store
