#include "core/notes.h"

#include "core/clock.h"
#include "core/deletions.h"
#include "core/folder_lock.h"
#include "core/import_journal.h"
#include "core/json_fields.h"
#include "core/store.h"

#include <QFile>
#include <algorithm>
#include <optional>

namespace core::notes {

namespace {
// The notes list, or nothing when the file exists but cannot be read, opened or parsed as a list.
std::optional<Json> read_notes() {
    const QString path = NOTES_FILE();
    if (!QFile::exists(path))
        return Json::array();
    try {
        Json notes = store::read_sealed(path);
        if (notes.is_array())
            return notes;
    } catch (const StoreError& error) {
        // A key the folder has moved on from reads nothing and must not pass for an empty file.
        if (error.key_is_stale())
            throw;
    }
    return std::nullopt;
}

// An unreadable notes file may be sealed under another key or damaged; rather than let the next
// save destroy what the user wrote, it is moved aside under a name that says what it is.
void keep_unreadable_aside(const QString& path) {
    const QString base = QStringLiteral("%1.unreadable-%2").arg(path).arg(clock::now_seconds());
    QString aside = base;
    for (int n = 1; QFile::exists(aside); ++n)
        aside = QStringLiteral("%1-%2").arg(base).arg(n);
    if (!QFile::rename(path, aside))
        throw StoreError(QStringLiteral("notes.json cannot be read and cannot be kept aside."));
}

double updated_of(const Json& note) {
    if (!note.is_object())
        return 0;
    const auto found = note.find("updated");
    return found != note.end() && found->is_number() ? found->get<double>() : 0;
}
} // namespace

QString NOTES_FILE() {
    return store::data_file(QStringLiteral("notes.json"));
}

Json get_notes() {
    Json notes = _load();
    std::stable_sort(notes.begin(), notes.end(),
                     [](const Json& a, const Json& b) { return updated_of(a) > updated_of(b); });
    return notes;
}

void save_note(const QString& note_id, const QString& title, const QString& body) {
    const store::FolderLock lock;
    Json notes = _load();
    const qint64 now = clock::now_seconds();
    const std::string id = json::to_utf8(note_id);
    const auto existing = std::find_if(notes.begin(), notes.end(),
                                       [&id](const Json& note) { return json::text_equals(note, "id", id); });
    if (existing != notes.end()) {
        (*existing)["title"] = json::to_utf8(title);
        (*existing)["body"] = json::to_utf8(body);
        (*existing)["updated"] = now;
    } else {
        notes.push_back(Json{{"id", id},
                             {"title", json::to_utf8(title)},
                             {"body", json::to_utf8(body)},
                             {"created", now},
                             {"updated", now}});
    }
    _save(notes);
}

void delete_note(const QString& note_id) {
    const std::string id = json::to_utf8(note_id);
    const store::FolderLock lock;
    Json notes = _load();
    Json kept = Json::array();
    for (auto& note : notes)
        if (!json::text_equals(note, "id", id))
            kept.push_back(std::move(note));
    if (kept.size() != notes.size())
        deletions::record(deletions::Kind::note, {id});
    _save(kept);
}

Json _load() {
    vault::finish_interrupted_import();
    return read_notes().value_or(Json::array());
}

void _save(const Json& notes) {
    const store::FolderLock lock;
    // Without a key, or with one the folder has moved on from, the write would fail or do harm;
    // and a list past the read limit is refused. Both before the old file is touched.
    store::check_key_is_current();
    const QString path = NOTES_FILE();
    store::refuse_link_in_data_dir(path); // a link is not moved aside like a damaged file
    const QByteArray sealed = store::seal_json(path, notes, 2);
    if (QFile::exists(path) && !read_notes())
        keep_unreadable_aside(path);
    store::write_file(path, sealed);
}

} // namespace core::notes
