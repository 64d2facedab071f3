#pragma once

#include "core/store.h"
#include "core/vault_settings.h"

#include <QObject>
#include <QString>
#include <optional>

class QFileSystemWatcher;

namespace ui {

// The settings of config.json as the windows use them: one typed copy in memory, read at unlock
// and again only when the file changes on disk (another window, a sync tool, a hand edit), found
// by watching the file and its folder, never by polling. Changes made here go through core's
// setters, each a read-change-write of its own key under the data folder's lock. `changed` tells
// the idle lock, the theme, the clipboard clear and the settings dialog.
//
// A file that cannot be read leaves the values read last (or the defaults) in place and is
// reported once on standard error, not again until a reading succeeds.
class Settings : public QObject {
    Q_OBJECT
public:
    // The program's one settings object, for the data folder HOME names now (a new folder is
    // read anew, so a test's fresh home starts from its own file).
    static Settings& instance();

    // Reads config.json now (at unlock).
    void load();
    // Reads config.json again when it changed on disk since it was last read; what the watcher
    // calls.
    void reread_if_changed();

    const core::vault::Settings& values() const { return _values; }
    QString theme() const { return _values.theme; }
    bool blood() const { return _values.theme == QLatin1String("blood"); }
    int auto_lock_minutes() const { return _values.auto_lock_minutes; }
    bool on(core::vault::Switch which) const { return _values.on(which); }
    // Why the last reading failed; empty when it succeeded.
    const QString& read_error() const { return _error; }

    // Store the change, then announce it. StoreError when the file cannot be read or written:
    // then nothing changed.
    void set_auto_lock_minutes(int minutes);
    bool toggle(core::vault::Switch which);

signals:
    void changed();

private:
    Settings();
    void _watch();
    void _take(const core::vault::Settings& values);

    QString _path;
    std::optional<core::store::FileStamp> _stamp;
    core::vault::Settings _values;
    QString _error;
    QFileSystemWatcher* _watcher = nullptr;
};

// Settings::instance(), for short.
Settings& settings();

} // namespace ui
