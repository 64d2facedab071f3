// The program started from outside with its own options: the help and the version print and end
// without a display, and --lock reaches the window running on the same data folder.
#include "app/single_instance.h"
#include "support/test_home.h"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Run {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the real program to its end with `environment`.
Run run_program(const QStringList& arguments, const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(QUILLVANE_PROGRAM), arguments);
    Run run;
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// The home and runtime folder of the test, and no display at all: a Qt GUI object made in the
// program would end it with "could not connect to display".
QProcessEnvironment environment_without_display(const QString& runtime) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), QDir::homePath());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return environment;
}

QString data_folder() {
    return QDir(QDir::homePath()).filePath(QStringLiteral(".quillvane"));
}

} // namespace

class TestAppCommandLine : public QObject {
    Q_OBJECT
private slots:
    void prints_and_ends_without_a_display_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("first_line");
        QTest::newRow("--help") << QStringList{"--help"} << "Usage: QuillVane [OPTION]...";
        QTest::newRow("-h") << QStringList{"-h"} << "Usage: QuillVane [OPTION]...";
        QTest::newRow("--version") << QStringList{"--version"} << "QuillVane 1.0.0";
        // Printing wins over the packaging commands: nothing is built.
        QTest::newRow("--build --help") << QStringList{"--build", "--help"} << "Usage: QuillVane [OPTION]...";
        QTest::newRow("--version among window options")
            << QStringList{"-style", "windows", "--version"} << "QuillVane 1.0.0";
    }
    void prints_and_ends_without_a_display() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, first_line);
        testing_support::TestHome home;
        QTemporaryDir runtime;
        const Run run = run_program(arguments, environment_without_display(runtime.path()));
        QCOMPARE(run.status, 0);
        QCOMPARE(QString::fromUtf8(run.out).section(QLatin1Char('\n'), 0, 0), first_line);
        QVERIFY2(run.err.isEmpty(), run.err.constData());
        QVERIFY(!QDir(data_folder()).exists()); // and touched no data
    }

    // The lock asked of a window that runs, and of none.
    void lock_reaches_the_running_window() {
        testing_support::TestHome home;
        QTemporaryDir runtime;
        QDir().mkpath(data_folder());
        const QProcessEnvironment environment = environment_without_display(runtime.path());

        Run run = run_program({QStringLiteral("--lock")}, environment);
        QCOMPARE(run.status, 0);
        QVERIFY(run.err.contains("nothing to lock"));

        app::SingleInstance running(data_folder(), runtime.path());
        QVERIFY(!running.handed_over());
        QSignalSpy locks(&running, &app::SingleInstance::lock_requested);
        QSignalSpy raises(&running, &app::SingleInstance::raise_requested);
        QProcess lock;
        lock.setProcessEnvironment(environment);
        lock.start(QStringLiteral(QUILLVANE_PROGRAM), {QStringLiteral("--lock")});
        QVERIFY(locks.wait(10000));
        // It may have ended already while the signal was waited for.
        QVERIFY(lock.state() == QProcess::NotRunning || lock.waitForFinished(10000));
        QCOMPARE(lock.exitStatus(), QProcess::NormalExit);
        QCOMPARE(lock.exitCode(), 0);
        QVERIFY(lock.readAllStandardError().isEmpty());
        QCOMPARE(raises.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestAppCommandLine)
#include "test_app_command_line.moc"
