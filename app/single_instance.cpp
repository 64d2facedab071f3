/*
 * Lets one running program per data folder answer later starts over a local socket. The
 * constructor works out the channel's path, takes a start lock, and asks whoever listens there to
 * come to the front; only when nobody answers does it listen itself. From then on, requests arrive
 * through the event loop and leave as signals. The static ask uses the same path and messages but
 * neither locks nor listens.
 */
#include "app/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <utility>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace app {

namespace {

constexpr int ANSWER_MS = 1000;
const QByteArray RAISE = QByteArrayLiteral("raise\n");
const QByteArray LOCK = QByteArrayLiteral("lock\n");

// Two starts at the same instant must not both find no channel and both open one: the look and
// the opening happen under a lock the system drops with the process.
class StartLock {
public:
    explicit StartLock(const QString& path) {
#if defined(Q_OS_UNIX)
        // O_CLOEXEC keeps the descriptor out of programs started meanwhile, which would otherwise
        // hold the lock on after we close it.
        _fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        // Waits until another start has finished its look and opening. If the file could not be
        // opened, the start goes on without the lock.
        if (_fd >= 0)
            ::flock(_fd, LOCK_EX);
#else
        Q_UNUSED(path);
#endif
    }
    ~StartLock() {
#if defined(Q_OS_UNIX)
        if (_fd >= 0)
            ::close(_fd); // releases the lock
#endif
    }
    StartLock(const StartLock&) = delete;
    StartLock& operator=(const StartLock&) = delete;

private:
    int _fd = -1;
};

QString runtime_folder(QString runtime_dir) {
    if (runtime_dir.isEmpty())
        runtime_dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QDir().mkpath(runtime_dir);
    return runtime_dir;
}

} // namespace

QString SingleInstance::channel_path(const QString& data_dir, const QString& runtime_dir) {
    const QFileInfo folder(data_dir);
    // The canonical path resolves symbolic links, so two names of one folder give one channel. It
    // is empty for a folder that does not exist, hence the absolute path there.
    const QString canonical = folder.exists() ? folder.canonicalFilePath() : folder.absoluteFilePath();
    const QByteArray digest =
        QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex();
    // Sixteen hex digits, 64 bits of the hash, keep the name short: Unix limits a socket's path to
    // about a hundred bytes.
    return QDir(runtime_dir).filePath(QStringLiteral("quillvane-") + QString::fromLatin1(digest.left(16)));
}

SingleInstance::SingleInstance(const QString& data_dir, QString runtime_dir, QObject* parent)
    : QObject(parent) {
    const QString path = channel_path(data_dir, runtime_folder(std::move(runtime_dir)));
    // Held to the end of the constructor, so it covers both the question and the listening.
    // Released between them, a second start could also find nobody.
    const StartLock lock(path + QStringLiteral(".lock"));
    _handed_over = _ask_running(path, Request::Raise);
    if (!_handed_over)
        _listen(path);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::ask(const QString& data_dir, Request request, QString runtime_dir) {
    return _ask_running(channel_path(data_dir, runtime_folder(std::move(runtime_dir))), request);
}

bool SingleInstance::_ask_running(const QString& path, Request request) {
    QLocalSocket socket;
    socket.connectToServer(path);
    // A socket file without a listener refuses the connection, so a dead program's channel counts
    // as nobody running.
    if (!socket.waitForConnected(ANSWER_MS))
        return false;
    socket.write(request == Request::Lock ? LOCK : RAISE);
    // True means the request was written; no reply is read.
    return socket.waitForBytesWritten(ANSWER_MS);
}

void SingleInstance::_listen(const QString& path) {
    _server = new QLocalServer(this);
    // Limits the channel to the user who runs the program.
    _server->setSocketOptions(QLocalServer::UserAccessOption);
    // Nobody answered there: what stands at the path was left by a program that died.
    QLocalServer::removeServer(path);
    if (!_server->listen(path))
        return; // the program still runs; only the handover to a later start is lost
    connect(_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* caller = _server->nextPendingConnection()) {
            // Each connection frees itself when the caller hangs up.
            connect(caller, &QLocalSocket::disconnected, caller, &QObject::deleteLater);
            connect(caller, &QLocalSocket::readyRead, this, [this, caller] {
                const QByteArray message = caller->readAll();
                // The match is on the word without its newline, and the two tests are independent:
                // a message holding both words emits both signals.
                if (message.contains(RAISE.trimmed()))
                    emit raise_requested();
                if (message.contains(LOCK.trimmed()))
                    emit lock_requested();
            });
        }
    });
}

} // namespace app
