#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace app {

// One window a data folder. The first start of the desktop program on a folder listens on a
// local channel in the user's runtime folder (never in the data folder, which may be synced to
// another computer); a later start on the same folder asks the running one to come to the front
// and ends. A channel left behind by a program that died is taken over.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `data_dir` names the folder guarded; `runtime_dir` holds the channel (the user's runtime
    // folder, $XDG_RUNTIME_DIR, when empty).
    explicit SingleInstance(const QString& data_dir, QString runtime_dir = QString(),
                            QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when another program already runs on the folder; it was asked to come to the front.
    bool handed_over() const { return _handed_over; }

    // The channel's path for a data folder: one per folder, whatever path names it.
    static QString channel_path(const QString& data_dir, const QString& runtime_dir);

signals:
    // A later start on the same folder asked for this program's window.
    void raise_requested();

private:
    QLocalServer* _server = nullptr;
    bool _handed_over = false;

    bool _ask_running(const QString& path);
    void _listen(const QString& path);
};

} // namespace app
