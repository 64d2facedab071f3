/*
 * Holds one copy of the settings in memory and keeps it in step with the file. Disk changes come
 * from the watcher through reread_if_changed into load; changes made here go to core first and
 * then into the copy. Both paths hand the new values to _take, the one place that emits changed.
 * _stamp tells which state of the file was read last, so a watcher signal that brings nothing new
 * causes no reading.
 */
#include "ui/kit/settings.h"

#include "core/error_report.h"
#include "core/store_error.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFileSystemWatcher>

namespace ui {

Settings& Settings::instance() {
    // Owned by the application, so it ends with the program, after every window.
    static Settings* settings = nullptr;
    if (!settings)
        settings = new Settings;
    // A new object has an empty _path, so the first call loads too. load sets _path before it
    // reads, so a failed reading is not repeated on each call.
    if (settings->_path != core::vault::CONFIG_FILE())
        settings->load();
    return *settings;
}

Settings& settings() {
    return Settings::instance();
}

Settings::Settings() : QObject(QCoreApplication::instance()), _watcher(new QFileSystemWatcher(this)) {
    // A safe write replaces the file, which ends the watch on it: the folder's change puts it back.
    connect(_watcher, &QFileSystemWatcher::fileChanged, this, &Settings::reread_if_changed);
    connect(_watcher, &QFileSystemWatcher::directoryChanged, this, &Settings::reread_if_changed);
}

void Settings::load() {
    const QString path = core::vault::CONFIG_FILE();
    if (path != _path) {
        _path = path;
        _stamp.reset();
        _error.clear();
        _values = core::vault::Settings{};
        if (!_watcher->files().isEmpty())
            _watcher->removePaths(_watcher->files());
        if (!_watcher->directories().isEmpty())
            _watcher->removePaths(_watcher->directories());
    }
    _watch();
    // Taken before the reading: if the file is replaced in between, the older stamp is kept, and
    // the next check sees a difference and reads again.
    const std::optional<core::store::FileStamp> stamp = core::store::file_stamp(_path);
    try {
        const core::vault::Settings values = core::vault::read_settings();
        _stamp = stamp;
        _error.clear();
        _take(values);
    } catch (const core::StoreError& error) {
        _stamp = stamp; // told once: the same damaged file is not read again
        if (_error.isEmpty())
            core::report_error(error.message());
        _error = error.message();
    }
}

void Settings::reread_if_changed() {
    _watch();
    // The setters leave _stamp alone, so their own write is read back here; _take then finds equal
    // values and stays silent.
    if (core::store::file_stamp(_path) != _stamp)
        load();
}

void Settings::_watch() {
    const QString folder = QFileInfo(_path).absolutePath();
    // Until the data folder exists its parent is watched, to see it come.
    const QString parent = QFileInfo(folder).absolutePath();
    const bool folder_there = QFileInfo(folder).isDir();
    const QString watched = folder_there ? folder : parent;
    const QString other = folder_there ? parent : folder;
    if (_watcher->directories().contains(other))
        _watcher->removePath(other);
    if (!_watcher->directories().contains(watched) && QFileInfo(watched).isDir())
        _watcher->addPath(watched);
    if (!_watcher->files().contains(_path) && QFileInfo::exists(_path))
        _watcher->addPath(_path);
}

void Settings::_take(const core::vault::Settings& values) {
    if (values == _values)
        return;
    _values = values;
    emit changed();
}

void Settings::set_auto_lock_minutes(int minutes) {
    // Core writes first: when it throws, the copy in memory is still untouched and nothing is
    // announced.
    core::vault::set_auto_lock_minutes(minutes);
    core::vault::Settings values = _values;
    values.auto_lock_minutes = minutes;
    _take(values);
}

bool Settings::toggle(core::vault::Switch which) {
    const bool on = core::vault::toggle_switch(which);
    core::vault::Settings values = _values;
    values.switches[static_cast<std::size_t>(which)] = on;
    _take(values);
    return on;
}

} // namespace ui
