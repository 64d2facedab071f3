#pragma once

#include "core/json.h"

#include <QString>

// Secure notes in notes.json.
namespace core::notes {

QString NOTES_FILE();

// Sorted by `updated`, newest first (stable).
Json get_notes();
void save_note(const QString& note_id, const QString& title, const QString& body);
void delete_note(const QString& note_id);

// The array, or an empty one when the file is missing or cannot be read, opened or parsed.
Json _load();
// Writes the whole file, sealed. A notes.json that cannot be read is first moved aside as
// notes.json.unreadable-{seconds}, so a save never destroys notes sealed under another key; with a
// key the folder has moved on from (the password changed in another window) nothing is moved or
// written and the StoreError is of kind stale_key.
void _save(const Json& notes);

} // namespace core::notes
