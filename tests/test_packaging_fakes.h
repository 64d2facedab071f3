#pragma once

// Shared by the packaging tests: stand-ins for the outside tools and a source tree to package.

#include "app/packaging/packaging.h"
#include "support/test_home.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

namespace packaging_testing {

// Small shell scripts standing in for the outside tools, in a folder that is the whole search
// path while the object lives. Each script records its name and arguments, one call per line.
class FakeTools {
public:
    FakeTools() : old_path_(qgetenv("PATH")) { qputenv("PATH", dir_.path().toUtf8()); }
    ~FakeTools() { qputenv("PATH", old_path_); }
    FakeTools(const FakeTools&) = delete;
    FakeTools& operator=(const FakeTools&) = delete;

    // `body` runs after the call is recorded; the script then ends with exit status 0.
    void add(const QString& name, const QString& body = {}) {
        const QString path = QDir(dir_.path()).filePath(name);
        QFile script(path);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\n"
                                    "PATH=/usr/bin:/bin\n"
                                    "{ printf '%s' '%1'; for a in \"$@\"; do printf ' [%s]' \"$a\"; done; "
                                    "printf '\\n'; } >> '%2'\n"
                                    "%3\n"
                                    "exit 0\n")
                         .arg(name, log_path(), body)
                         .toUtf8());
        script.close();
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    // "name [first argument] [second argument]" per call, in order.
    QStringList calls() const {
        QFile log(log_path());
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QString log_path() const { return QDir(dir_.path()).filePath(QStringLiteral("calls.log")); }

    QTemporaryDir dir_;
    QByteArray old_path_;
};

// How the fake cmake behaves: configure always works; the build ends with `build_exit`; the
// install makes the program unless told not to; the Android workflow leaves a package in bin/
// when asked and ends with `workflow_exit`.
struct FakeCmake {
    int build_exit = 0;
    bool makes_program = true;
    bool makes_apk = true;
    int workflow_exit = 0;
};

inline void add_cmake(FakeTools& tools, const FakeCmake& fake) {
    tools.add(QStringLiteral("cmake"),
              QStringLiteral(
                  "case \"$1\" in\n"
                  "--build) exit %1 ;;\n"
                  "--install) while [ $# -gt 0 ]; do [ \"$1\" = --prefix ] && prefix=\"$2\"; shift; done\n"
                  "  %2 && mkdir -p \"$prefix\" && printf program > \"$prefix/QuillVane\" ;;\n"
                  "--workflow) mkdir -p bin\n"
                  "  %3 && printf apk > bin/QuillVane-1.0.0-arm64-v8a-debug.apk\n"
                  "  exit %4 ;;\n"
                  "esac")
                  .arg(fake.build_exit)
                  .arg(fake.makes_program ? QStringLiteral("true") : QStringLiteral("false"))
                  .arg(fake.makes_apk ? QStringLiteral("true") : QStringLiteral("false"))
                  .arg(fake.workflow_exit));
}

// A fresh home, fake tools and an empty source tree whose path has a space in it.
struct Fixture {
    testing_support::TestHome home;
    FakeTools tools;
    QString base = QDir(home.path()).filePath(QStringLiteral("Quill Base"));

    Fixture() { QDir().mkpath(base); }

    app::packaging::Layout layout(bool windows = false) const {
        return app::packaging::make_layout(base, windows);
    }
    QString path(const QString& relative) const { return QDir(base).filePath(relative); }
    void write(const QString& relative, const QByteArray& bytes) const {
        QDir().mkpath(QFileInfo(path(relative)).path());
        QFile file(path(relative));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray read(const QString& relative) const {
        QFile file(path(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

struct Outcome {
    int status = -1;
    QString output;
};

inline Outcome run_packaging(const app::packaging::Layout& layout, bool build, bool apk) {
    Outcome outcome;
    QTextStream out(&outcome.output);
    outcome.status = app::packaging::run_packaging(layout, out, build, apk);
    return outcome;
}

// A sudo that hands the command on to the fake tool of that name, never to a real one.
inline void add_sudo(FakeTools& tools) {
    tools.add(QStringLiteral("sudo"),
              QStringLiteral("tool=\"$1\"; shift; \"$(dirname \"$0\")/$tool\" \"$@\" || exit $?"));
}

// A banner as the packaging commands print it.
inline QString banner(const QString& title, QChar rule) {
    const QString bar(62, rule);
    return QStringLiteral("\n") + bar + QStringLiteral("\n  ") + title + QStringLiteral("\n") + bar +
           QStringLiteral("\n");
}

} // namespace packaging_testing
