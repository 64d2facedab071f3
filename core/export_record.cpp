#include "core/export_record.h"

#include "core/crash_points.h"
#include "core/json_fields.h"
#include "core/store.h"

#include <QFile>
#include <QFileInfo>

namespace core::vault {

namespace {
void drop_record() {
    // Best effort: a record left behind names a file that is gone, which the next start drops.
    QFile::remove(EXPORT_RECORD_FILE());
}
} // namespace

QString EXPORT_RECORD_FILE() {
    return store::data_file(QStringLiteral("export-in-progress.json"));
}

void write_export_file(const QString& path, const QByteArray& bytes) {
    store::ensure_data_dir();
    try {
        store::write_file(path, bytes, [](const QString& temp) {
            store::write_json_file(EXPORT_RECORD_FILE(), Json{{"temporary", json::to_utf8(temp)}}, 4);
            crash_points::reached(QStringLiteral("write the export"));
        });
    } catch (const StoreError&) {
        drop_record();
        throw;
    }
    drop_record();
}

void remove_leftover_export() {
    const QString record = EXPORT_RECORD_FILE();
    if (!QFileInfo::exists(record))
        return;
    const QString temp = json::text(store::read_json_file(record), "temporary");
    const QFileInfo left(temp);
    // The record is a plain file: it is trusted to name nothing but a temporary export file.
    if (!temp.isEmpty() && left.isFile() && !left.isSymLink() && store::is_temp_name(left.fileName()))
        store::remove_file(temp);
    store::remove_file(record);
}

} // namespace core::vault
