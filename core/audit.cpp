#include "core/audit.h"

#include "core/clock.h"
#include "core/folder_lock.h"
#include "core/store.h"

#include <QFile>
#include <QFileInfo>

namespace core::audit {

namespace {

QByteArray line_of(const Json& record) {
    return QByteArray::fromStdString(json::dump_oneline(record)) + json::platform_line_end();
}

// Rewrites the log with its newest MAX_ENTRIES records, oldest first.
void trim() {
    const Json newest_first = load();
    if (newest_first.size() <= static_cast<std::size_t>(MAX_ENTRIES))
        return;
    QByteArray text;
    for (auto it = newest_first.begin() + MAX_ENTRIES; it != newest_first.begin();)
        text += line_of(*--it);
    store::write_file(AUDIT_FILE(), text);
}

// A log whose last line was cut short (a write that stopped midway, a hand edit) would take the
// next record onto that line and lose both; the record then starts a line of its own.
bool ends_mid_line(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0 || !file.seek(file.size() - 1))
        return false;
    return file.read(1) != "\n";
}

} // namespace

QString AUDIT_FILE() {
    return store::data_file(QStringLiteral("audit.jsonl"));
}

void log(const QString& action, const QString& detail) {
    const store::FolderLock lock; // the append and the trim as one step
    const Json record{
        {"ts", clock::now_seconds()}, {"action", json::to_utf8(action)}, {"detail", json::to_utf8(detail)}};
    const QByteArray line = line_of(record);
    store::append_file(AUDIT_FILE(), ends_mid_line(AUDIT_FILE()) ? json::platform_line_end() + line : line);
    trim();
}

Json load() {
    const QString path = AUDIT_FILE();
    Json records = Json::array();
    if (!QFile::exists(path))
        return records;
    // A log too large to read counts as damaged, the way its bad lines are.
    if (QFileInfo(path).size() > store::file_limit())
        return records;
    Json oldest_first = parse_lines(store::read_store_file(path));
    for (auto it = oldest_first.rbegin(); it != oldest_first.rend(); ++it)
        records.push_back(std::move(*it));
    return records;
}

Json parse_lines(const QByteArray& text) {
    Json records = Json::array();
    for (const QByteArray& raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty())
            continue;
        try {
            Json record = json::parse(line);
            // A line that parses but is no object is not a record the viewer could show.
            if (record.is_object())
                records.push_back(std::move(record));
        } catch (const StoreError&) {
            // a damaged line is left out; the next trim drops it from the file
        }
    }
    return records;
}

void clear() {
    QFile file(AUDIT_FILE());
    if (file.exists() && !file.remove())
        throw StoreError(QStringLiteral("Cannot delete audit.jsonl: %1").arg(file.errorString()));
}

} // namespace core::audit
