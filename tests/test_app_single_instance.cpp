// One window a data folder: a second start hands over to the first, through a channel in the
// runtime folder that a dead program's leftovers do not block.
#include "app/single_instance.h"
#include "support/test_home.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using app::SingleInstance;

namespace {

// A socket file bound and never listened on, as a killed program leaves it.
void leave_dead_socket(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    QVERIFY(name.size() < static_cast<int>(sizeof(address.sun_path)));
    std::copy(name.begin(), name.end(), address.sun_path);
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    QVERIFY(QFile::exists(path));
}

} // namespace

class TestAppSingleInstance : public QObject {
    Q_OBJECT
private slots:
    void a_second_start_on_one_folder_hands_over_data() {
        QTest::addColumn<bool>("same_folder");
        QTest::addColumn<bool>("through_a_link");
        QTest::newRow("same folder") << true << false;
        QTest::newRow("same folder through a symlink") << true << true;
        QTest::newRow("another folder") << false << false;
    }
    void a_second_start_on_one_folder_hands_over() {
        QFETCH(bool, same_folder);
        QFETCH(bool, through_a_link);
        QTemporaryDir runtime, homes;
        const QString first_folder = homes.filePath(QStringLiteral("a/.quillvane"));
        QDir().mkpath(first_folder);
        QString second_folder = homes.filePath(QStringLiteral("b/.quillvane"));
        if (same_folder && through_a_link) {
            QDir().mkpath(homes.filePath(QStringLiteral("b")));
            QVERIFY(QFile::link(first_folder, second_folder));
        } else if (same_folder) {
            second_folder = first_folder;
        } else {
            QDir().mkpath(second_folder);
        }
        SingleInstance first(first_folder, runtime.path());
        QVERIFY(!first.handed_over());
        QSignalSpy raised(&first, &SingleInstance::raise_requested);
        SingleInstance second(second_folder, runtime.path());
        QCOMPARE(second.handed_over(), same_folder);
        if (same_folder)
            QVERIFY(raised.wait(2000));
        else
            QCOMPARE(raised.count(), 0);
    }

    // A request asked of the running program raises exactly its own signal; asked with nobody
    // there, it finds no one and takes no channel over.
    void a_request_reaches_only_its_own_signal_data() {
        QTest::addColumn<bool>("lock");
        QTest::newRow("raise") << false;
        QTest::newRow("lock") << true;
    }
    void a_request_reaches_only_its_own_signal() {
        QFETCH(bool, lock);
        QTemporaryDir runtime, home;
        const QString folder = home.filePath(QStringLiteral(".quillvane"));
        QDir().mkpath(folder);
        const auto request = lock ? SingleInstance::Request::Lock : SingleInstance::Request::Raise;
        QVERIFY(!SingleInstance::ask(folder, request, runtime.path()));
        QVERIFY(!QFile::exists(SingleInstance::channel_path(folder, runtime.path())));

        SingleInstance running(folder, runtime.path());
        QSignalSpy raised(&running, &SingleInstance::raise_requested);
        QSignalSpy locked(&running, &SingleInstance::lock_requested);
        QVERIFY(SingleInstance::ask(folder, request, runtime.path()));
        QSignalSpy& asked = lock ? locked : raised;
        QVERIFY(asked.wait(2000));
        QCOMPARE((lock ? raised : locked).count(), 0);
        QVERIFY(!running.handed_over()); // the running program keeps its channel
        QVERIFY(SingleInstance(folder, runtime.path()).handed_over());
    }

    // A program that died leaves its channel behind; the next start takes it over.
    void a_dead_programs_channel_does_not_block() {
        QTemporaryDir runtime, home;
        const QString folder = home.filePath(QStringLiteral(".quillvane"));
        QDir().mkpath(folder);
        leave_dead_socket(SingleInstance::channel_path(folder, runtime.path()));
        SingleInstance start(folder, runtime.path());
        QVERIFY(!start.handed_over());
        SingleInstance later(folder, runtime.path());
        QVERIFY(later.handed_over()); // and the new channel answers
    }

    // From outside: the real program started twice on one home leaves one running.
    void the_program_started_twice_leaves_one() {
        testing_support::TestHome home;
        QTemporaryDir runtime;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), QDir::homePath());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const auto start = [&environment](QProcess& process) {
            process.setProcessEnvironment(environment);
            process.setProgram(QStringLiteral(QUILLVANE_PROGRAM));
            process.start();
            QVERIFY(process.waitForStarted());
        };
        QProcess first;
        start(first);
        const QString channel = SingleInstance::channel_path(
            QDir(QDir::homePath()).filePath(QStringLiteral(".quillvane")), runtime.path());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(channel), 10000);

        QProcess second;
        start(second);
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);
        first.kill();
        QVERIFY(first.waitForFinished(5000));
    }
};

QTEST_MAIN(TestAppSingleInstance)
#include "test_app_single_instance.moc"
