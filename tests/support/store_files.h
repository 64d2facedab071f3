#pragma once

// Helpers for the store tests: a storage key without the cost of a key derivation, and raw
// access to the files of the data directory for hand edits and byte comparisons.

#include "core/crypto.h"
#include "core/store.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QtTest>

namespace testing_support {

inline core::crypto::Key make_test_key(unsigned char seed = 0x5a) {
    core::crypto::Key key;
    for (std::size_t i = 0; i < key.bytes.size(); ++i)
        key.bytes[i] = static_cast<unsigned char>(seed + i);
    return key;
}

inline void hold_test_key(unsigned char seed = 0x5a) {
    core::store::hold_storage_key(make_test_key(seed));
}

// Bytes of the file at `path`; empty when it does not exist.
inline QByteArray read_raw(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes bytes to the file at `path` as a hand edit would (folders created).
inline void write_raw(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Bytes of a file in the data directory; empty when it does not exist.
inline QByteArray raw_file(const QString& name) {
    return read_raw(core::store::data_file(name));
}

// Writes bytes to a file of the data directory as a hand edit would (directory created).
inline void put_raw_file(const QString& name, const QByteArray& bytes) {
    core::store::ensure_data_dir();
    QFile file(core::store::data_file(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(file.fileName()));
}

// The JSON text inside a sealed file, opened with the held key.
inline QByteArray sealed_text(const QString& name) {
    return core::store::open_sealed_text(core::store::data_file(name), core::store::storage_key());
}

} // namespace testing_support
