/*
 * Reads and writes the files of the data folder, as plain JSON or sealed under the held storage
 * key. A sealed read looks at the content first: plain JSON has to pass a check of its path,
 * anything else is opened with a key and the file's name, and the text is wiped after parsing. A
 * sealed write takes the folder lock, checks that the key is current, then dumps, seals and
 * writes. Failures are reported as StoreError, except in tighten_data_dir and file_stamp, which
 * return an optional.
 */
#include "core/store.h"

#include "core/folder_lock.h"
#include "core/folder_trust.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace core::store {

namespace {

constexpr QFile::Permissions OWNER_FILE = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions OWNER_DIR = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// The bare name serves in messages and is also what seal and open are given, so a file has to be
// opened under the name it was sealed for.
QString name_of(const QString& path) {
    return QFileInfo(path).fileName();
}

[[noreturn]] void write_failed(const QString& path, const QString& reason) {
    throw StoreError(QStringLiteral("Cannot write %1: %2").arg(name_of(path), reason));
}

// Makes a deep copy, which a source that wipes itself does not cover; for secret text, whoever
// holds the copy has to wipe it.
template <typename Text> QByteArray to_bytes(const Text& text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// Parses the plain text of a sealed file and wipes it.
Json parse_secret(QByteArray text, const QString& path) {
    // The text is wiped on both ways out, since a failed parse leaves the same plain bytes in
    // memory as a good one. Callers move their bytes in, because QByteArray shares its data and
    // another holder could keep them.
    try {
        Json value = json::parse(text, name_of(path));
        crypto::wipe(text);
        return value;
    } catch (...) {
        crypto::wipe(text);
        throw;
    }
}

// Plain JSON carries no proof of who wrote it, so it is read only where no one else could have.
QByteArray trusted_plain(QByteArray content, const QString& path) {
    if (!plain_file_is_trusted(path))
        throw StoreError(
            QStringLiteral("%1 is unsealed, and an unsealed file is read only when it is yours, in a "
                           "data folder no one else can write to.")
                .arg(name_of(path)));
    return content;
}

} // namespace

// The first character that is not white space decides: "\n [1]" is plain at the bracket. Empty or
// blank content gives false and so goes the sealed way.
bool is_plain_json(const QByteArray& content) {
    // Plain JSON starts, after white space, with a bracket; a sealed container never does.
    for (const char c : content) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
            continue;
        return c == '[' || c == '{';
    }
    return false;
}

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
    // Only the parents are made with mkpath, which sets default modes; the folder itself is made
    // by mkdir with its mode, so it is private from the start. A regular file in its place makes
    // mkdir fail.
    const QString parent = QFileInfo(dir).absolutePath();
    if (!QDir().mkpath(parent) || !QDir().mkdir(dir, OWNER_DIR))
        write_failed(dir, QStringLiteral("the folder cannot be created"));
}

std::optional<QString> tighten_data_dir() {
#ifdef Q_OS_UNIX
    const QByteArray dir = QFile::encodeName(data_dir());
    struct stat info {};
    // The mask 077 picks out the group and other bits: 0755 leaves 055 and is changed, 0700 leaves
    // 0 and is left alone.
    if (::stat(dir.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || (info.st_mode & 077) == 0)
        return std::nullopt;
    if (::chmod(dir.constData(), S_IRWXU) != 0)
        return QStringLiteral("Cannot make %1 private: %2")
            .arg(data_dir(), QString::fromLocal8Bit(std::strerror(errno)));
#endif
    return std::nullopt;
}

QByteArray read_file(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw StoreError(QStringLiteral("Cannot read %1: %2").arg(name_of(path), file.errorString()));
    return file.readAll();
}

void replace_file(const QString& from, const QString& to) {
    refuse_link_in_data_dir(to);
    std::error_code error;
    // QFile::rename will not replace an existing file, so the standard rename is used. Its
    // error_code form lets a failure become a StoreError instead of a filesystem_error.
    std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(),
                            error);
    if (error)
        write_failed(to, QString::fromLocal8Bit(error.message().c_str()));
}

void remove_file(const QString& path) {
    QFile file(path);
    if (file.exists() && !file.remove())
        throw StoreError(QStringLiteral("Cannot delete %1: %2").arg(name_of(path), file.errorString()));
}

void append_file(const QString& path, const QByteArray& bytes) {
    refuse_link_in_data_dir(path);
    // Opening a pipe or a device to write would block or write elsewhere.
    if (QFileInfo::exists(path) && !QFileInfo(path).isFile())
        write_failed(path, QStringLiteral("it is not a regular file"));
    QFile file(path);
    // The mode applies only when this call creates the file; an existing one keeps its own.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append, OWNER_FILE))
        write_failed(path, file.errorString());
    // write may only fill the buffer, so a full disk can show up as late as the flush; without it
    // the destructor would swallow that error.
    if (file.write(bytes) != bytes.size() || !file.flush())
        write_failed(path, file.errorString());
}

// Two missing stamps compare equal as optionals, so a caller has to test for a value before taking
// equality to mean unchanged.
std::optional<FileStamp> file_stamp(const QString& path) {
#ifdef Q_OS_UNIX
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    // Seconds and nanoseconds become one number: 5 s and 250 ns give 5,000,000,250. The change
    // time is kept too, as it moves even when a rewrite keeps the size and the modification time
    // is set back.
    const auto ns = [](const timespec& t) { return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec; };
    return FileStamp{quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size), ns(info.st_mtim),
                     ns(info.st_ctim)};
#else
    Q_UNUSED(path);
    return std::nullopt;
#endif
}

Json read_json_file(const QString& path) {
    return json::parse(read_store_file(path), name_of(path));
}

void write_json_file(const QString& path, const Json& value, int indent) {
    write_file(path, to_bytes(json::dump_indented(value, indent)));
}

// The result is plain secret text that the caller has to wipe. For a plain file `key` goes unused.
QByteArray open_sealed_text(const QString& path, const crypto::Key& key) {
    const QByteArray content = read_store_file(path);
    if (is_plain_json(content))
        return trusted_plain(content, path);
    return crypto::open(key, content, name_of(path).toUtf8());
}

// `text` is taken by reference so that the caller's own buffer is wiped; it cannot be used again
// afterwards.
QByteArray seal_text(const crypto::Key& key, QByteArray& text, const QString& file_name) {
    QByteArray sealed = crypto::seal(key, text, file_name.toUtf8());
    crypto::wipe(text);
    return sealed;
}

Json read_sealed(const QString& path) {
    QByteArray content = read_store_file(path);
    // Tested before the key is asked for, so a plain file can be read with none held.
    if (is_plain_json(content))
        content = trusted_plain(std::move(content), path);
    else {
        try {
            content = crypto::open(storage_key(), content, name_of(path).toUtf8());
        } catch (const StoreError&) {
            // A key the folder has moved on from is told apart from a damaged file, so the window
            // can lock instead of reporting damage.
            check_key_is_current();
            // Reached only when the salts still match, so the first error stands. With no key
            // held, the check above has already thrown.
            throw;
        }
    }
    return parse_secret(std::move(content), path);
}

void write_sealed(const QString& path, const Json& value, int indent) {
    // Taken before the check and held until the write is done, so a password change made under the
    // same lock cannot fall between them.
    const FolderLock lock;
    check_key_is_current();
    write_file(path, seal_json(path, value, indent));
}

// Does not compare salts, so a caller that writes the bytes itself calls check_key_is_current
// first.
QByteArray seal_json(const QString& path, const Json& value, int indent) {
    // The sealed text always uses LF, so the same file opens on every platform.
    QByteArray text = to_bytes(json::dump_indented_secret(value, indent, "\n"));
    try {
        // The sealed size follows from the plain size, so a file too big to be read back is
        // refused before it is sealed. seal_text is not reached then, hence the wipe here.
        refuse_past_limit(path, crypto::sealed_size(text.size()));
    } catch (const StoreError&) {
        crypto::wipe(text);
        throw;
    }
    return seal_text(storage_key(), text, name_of(path));
}

} // namespace core::store
