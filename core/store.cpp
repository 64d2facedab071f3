#include "core/store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace core::store {

namespace {

constexpr QFile::Permissions OWNER_FILE = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions OWNER_DIR = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

QString name_of(const QString& path) {
    return QFileInfo(path).fileName();
}

[[noreturn]] void write_failed(const QString& path, const QString& reason) {
    throw StoreError(QStringLiteral("Cannot write %1: %2").arg(name_of(path), reason));
}

QByteArray to_bytes(const std::string& text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// Plain JSON from an earlier version starts, after white space, with a bracket; a sealed
// container never does.
bool is_plain_json(const QByteArray& content) {
    for (const char c : content) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
            continue;
        return c == '[' || c == '{';
    }
    return false;
}

} // namespace

QString data_dir() {
    return QDir(QDir::homePath()).filePath(QStringLiteral(".quillvane"));
}

QString data_file(const QString& name) {
    return QDir(data_dir()).filePath(name);
}

void ensure_data_dir() {
    const QString dir = data_dir();
    if (QFileInfo(dir).isDir())
        return;
    const QString parent = QFileInfo(dir).absolutePath();
    if (!QDir().mkpath(parent) || !QDir().mkdir(dir, OWNER_DIR))
        write_failed(dir, QStringLiteral("the folder cannot be created"));
}

void write_file(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // Unbuffered: a short write (disk full) shows in write() itself instead of a later flush.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        write_failed(path, file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        write_failed(path, reason);
    }
    // Explicitly, whatever the umask or an older file's mode: only the owner reads the store.
    if (!file.setPermissions(OWNER_FILE)) {
        const QString reason = file.errorString();
        file.cancelWriting();
        write_failed(path, reason);
    }
    if (!file.commit())
        write_failed(path, file.errorString());
}

QByteArray read_file(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw StoreError(QStringLiteral("Cannot read %1: %2").arg(name_of(path), file.errorString()));
    return file.readAll();
}

void append_file(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append, OWNER_FILE))
        write_failed(path, file.errorString());
    if (file.write(bytes) != bytes.size() || !file.flush())
        write_failed(path, file.errorString());
}

std::optional<FileStamp> file_stamp(const QString& path) {
#ifdef Q_OS_UNIX
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    const auto ns = [](const timespec& t) { return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec; };
    return FileStamp{quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size), ns(info.st_mtim),
                     ns(info.st_ctim)};
#else
    Q_UNUSED(path);
    return std::nullopt;
#endif
}

Json read_json_file(const QString& path) {
    return json::parse(read_file(path), name_of(path));
}

void write_json_file(const QString& path, const Json& value, int indent) {
    write_file(path, to_bytes(json::dump_indented(value, indent)));
}

QByteArray open_sealed_text(const QString& path, const crypto::Key& key) {
    const QByteArray content = read_file(path);
    if (is_plain_json(content))
        return content;
    return crypto::open(key, content, name_of(path).toUtf8());
}

Json read_sealed(const QString& path) {
    const QByteArray content = read_file(path);
    if (is_plain_json(content))
        return json::parse(content, name_of(path));
    return json::parse(crypto::open(storage_key(), content, name_of(path).toUtf8()), name_of(path));
}

void write_sealed(const QString& path, const Json& value, int indent) {
    // The sealed text always uses LF, so the same file opens on every platform.
    const QByteArray text = to_bytes(json::dump_indented(value, indent, "\n"));
    write_file(path, crypto::seal(storage_key(), text, name_of(path).toUtf8()));
}

} // namespace core::store
