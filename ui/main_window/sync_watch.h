#pragma once

#include "core/sync_merge.h"

#include <QObject>
#include <QStringList>

class QFileSystemWatcher;
class QLabel;
class QTimer;

namespace ui {

// Watches the data folder (the real one, when ~/.quillvane is a link into a synced tree) while
// the main window is unlocked. A change from outside is taken up once the folder has settled
// (no change for SETTLE_MS and no sync tool's temporary file in it), so nothing is read half
// written: the conflict copies are merged, the notice tells what came in, and `changed` asks the
// window to list the stores again.
class SyncWatch : public QObject {
    Q_OBJECT
public:
    static constexpr int SETTLE_MS = 600;
    static constexpr int NOTICE_MS = 12000;

    // `notice` shows what a merge brought in, for NOTICE_MS; hidden otherwise.
    SyncWatch(QWidget* window, QLabel* notice);

    // Merges what is there now (at the unlock) and announces it; the same as a settled change.
    void take_up();
    // A change has come and the folder has not settled yet.
    bool settling() const;

signals:
    void changed();

private:
    QWidget* _window;
    QLabel* _notice;
    QFileSystemWatcher* _watcher;
    QTimer* _settle;
    QTimer* _notice_timer;
    QStringList _last_look;

    void _on_change();
    void _on_quiet();
    // The folder's files with their sizes and times, and whether a sync tool is still writing.
    QStringList _look() const;
    void _show(const QString& text);
};

} // namespace ui
