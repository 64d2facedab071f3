#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace app {

// One window a data folder. The first start of the desktop program on a folder listens on a
// local channel in the user's runtime folder (never in the data folder, which may be synced to
// another computer); a later start on the same folder asks the running one to come to the front
// and ends. `QuillVane --lock` asks it to lock over the same channel. A channel left behind by a
// program that died is taken over.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // What a later start asks of the running program.
    enum class Request { Raise, Lock };

    // `data_dir` names the folder guarded; `runtime_dir` holds the channel (the user's runtime
    // folder, $XDG_RUNTIME_DIR, when empty).
    explicit SingleInstance(const QString& data_dir, QString runtime_dir = QString(),
                            QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when another program already runs on the folder; it was asked to come to the front.
    bool handed_over() const { return _handed_over; }

    // The channel's path for a data folder: one per folder, whatever path names it.
    static QString channel_path(const QString& data_dir, const QString& runtime_dir);

    // Asks the program running on `data_dir` for `request` without ever taking the channel over;
    // false when none runs there. `runtime_dir` as for the constructor.
    static bool ask(const QString& data_dir, Request request, QString runtime_dir = QString());

signals:
    // A later start on the same folder asked for this program's window.
    void raise_requested();
    // `QuillVane --lock` asked this program to lock.
    void lock_requested();

private:
    QLocalServer* _server = nullptr;
    bool _handed_over = false;

    static bool _ask_running(const QString& path, Request request);
    void _listen(const QString& path);
};

} // namespace app
