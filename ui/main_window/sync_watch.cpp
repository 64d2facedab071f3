#include "ui/main_window/sync_watch.h"

#include "core/store.h"
#include "ui/kit/action_guard.h"
#include "ui/kit/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>

namespace ui {

namespace {
// The files a sync tool writes before it moves them into place (Syncthing, Nextcloud, Dropbox).
bool is_arriving(const QString& name) {
    static const QRegularExpression arriving(
        QStringLiteral(R"(^(~syncthing~.*\.tmp|\.syncthing\..*\.tmp|\..*\.~[0-9a-f]+|.*\.partial)$)"));
    return arriving.match(name).hasMatch();
}
} // namespace

SyncWatch::SyncWatch(QWidget* window, QLabel* notice)
    : QObject(window), _window(window), _notice(notice), _watcher(new QFileSystemWatcher(this)),
      _settle(new QTimer(this)), _notice_timer(new QTimer(this)) {
    _notice->hide();
    _settle->setSingleShot(true);
    _settle->setInterval(SETTLE_MS);
    _notice_timer->setSingleShot(true);
    _notice_timer->setInterval(NOTICE_MS);
    const QString real = QFileInfo(core::store::data_dir()).canonicalFilePath();
    if (!real.isEmpty())
        _watcher->addPath(real);
    connect(_watcher, &QFileSystemWatcher::directoryChanged, this, &SyncWatch::_on_change);
    connect(_settle, &QTimer::timeout, this, &SyncWatch::_on_quiet);
    connect(_notice_timer, &QTimer::timeout, _notice, &QWidget::hide);
}

void SyncWatch::_on_change() {
    _last_look = _look();
    _settle->start();
}

void SyncWatch::_on_quiet() {
    const QStringList now = _look();
    if (now != _last_look || now.contains(QStringLiteral("arriving"))) {
        _last_look = now; // still arriving: look again once it has been quiet
        _settle->start();
        return;
    }
    take_up();
}

bool SyncWatch::settling() const {
    return _settle->isActive();
}

void SyncWatch::take_up() {
    // A closed (locked) window holds no key and lists nothing.
    if (!_window->isVisible() || !core::store::has_storage_key())
        return;
    core::sync::MergeReport report;
    // A damaged config.json has been told already by the settings, which keep their last values;
    // the merge, which needs the file, waits until it reads again.
    if (!settings().read_error().isEmpty()) {
        emit changed();
        return;
    }
    guarded([this](const QString& message) { _show(message); },
            [&report] { report = core::sync::merge_conflict_copies(false, {}); });
    if (const QString text = core::sync::notice(report); !text.isEmpty())
        _show(text);
    emit changed();
}

QStringList SyncWatch::_look() const {
    QStringList look;
    const QDir dir(core::store::data_dir());
    for (const QFileInfo& file : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (is_arriving(file.fileName()))
            look << QStringLiteral("arriving");
        look << QStringLiteral("%1 %2 %3")
                    .arg(file.fileName())
                    .arg(file.size())
                    .arg(file.lastModified().toMSecsSinceEpoch());
    }
    return look;
}

void SyncWatch::_show(const QString& text) {
    _notice->setText(text);
    _notice->show();
    _notice_timer->start();
}

} // namespace ui
