#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace testing_support {

// Points HOME (and the configuration folder, XDG_CONFIG_HOME, inside it) at a fresh temporary
// folder for the life of the object, drops any held storage
// key and puts the system clock back, so each test case starts from an empty installation.
class TestHome {
public:
    TestHome();
    ~TestHome();
    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;

    QString path() const { return dir_.path(); }
    // ~/.quillvane inside the temporary home.
    QString data_dir() const;
    QString data_file(const QString& name) const;

private:
    QTemporaryDir dir_;
    QByteArray old_home_;
    QByteArray old_config_home_;
};

// A clock that stands still until told to move; installed for the life of the object.
class FakeClock {
public:
    explicit FakeClock(double start = 1766260000.0);
    ~FakeClock();
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    void advance(double seconds) { now_ += seconds; }
    void set(double now) { now_ = now; }
    double now() const { return now_; }

private:
    double now_;
};

// Reads a file of the shared reference vectors.
QByteArray read_vector(const QString& name);

} // namespace testing_support
