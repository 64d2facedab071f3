/*
 * Redirects the process environment to a temporary folder and replaces the program's clock for one
 * test. TestHome and FakeClock share the one global clock, and constructing or destroying a
 * TestHome resets it, so a FakeClock belongs inside the life of a TestHome.
 */
#include "support/test_home.h"

#include "core/clock.h"
#include "core/store.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace testing_support {

// The old values are read in the initialiser list, before the body overwrites both variables.
TestHome::TestHome() : old_home_(qgetenv("HOME")), old_config_home_(qgetenv("XDG_CONFIG_HOME")) {
    qputenv("HOME", dir_.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", QDir(dir_.path()).filePath(QStringLiteral(".config")).toUtf8());
    core::clock::reset_clock();
    core::store::forget_storage_key();
}

TestHome::~TestHome() {
    core::store::forget_storage_key();
    core::clock::reset_clock();
    qputenv("HOME", old_home_);
    qputenv("XDG_CONFIG_HOME", old_config_home_);
}

QString TestHome::data_dir() const {
    return QDir(dir_.path()).filePath(QStringLiteral(".quillvane"));
}

QString TestHome::data_file(const QString& name) const {
    return QDir(data_dir()).filePath(name);
}

FakeClock::FakeClock(double start) : now_(start) {
    // The callback reads now_ through this on each call, so advance() and set() take effect at
    // once.
    core::clock::set_clock([this] { return now_; });
}

FakeClock::~FakeClock() {
    core::clock::reset_clock();
}

QByteArray read_vector(const QString& name) {
    QFile file(QStringLiteral(QUILLVANE_VECTORS_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read vector file %s", qPrintable(file.fileName()));
    return file.readAll();
}

} // namespace testing_support
