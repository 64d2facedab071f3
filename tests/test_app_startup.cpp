/*
 * Checks how arguments become flags, where a resource path is looked up and which limits hardening
 * puts on the process. Most of the tests are table-driven: Qt Test runs the slot ending in _data
 * first, then the slot of the same name once for each row, so column names and types must agree
 * with the QFETCH calls. Lookup tests build their candidate folders in a temporary directory.
 * Hardening changes the test process itself, and its slot is declared last, so the other tests run
 * before it.
 */
#include "app/command_line.h"
#include "app/resources.h"
#include "core/process_hardening.h"
#include "support/test_home.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#include <sys/stat.h>
#endif

namespace {

// Each bit is 1 << i for the folder at roots[i] in data_path_candidate_order, so the two orders
// must stay in step. Base | Cwd is 6 and puts the file in roots[1] and roots[2].
enum Root { None = 0, Packaged = 1, Base = 2, Cwd = 4 };

// Makes the parent folder first, because opening a file for writing does not create missing
// folders.
void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

class TestAppStartup : public QObject {
    Q_OBJECT

private slots:
    void dispatch_matches_whole_arguments_data();
    void dispatch_matches_whole_arguments();
    void own_options_match_whole_arguments_data();
    void own_options_match_whole_arguments();
    void help_names_every_option();
    void data_path_candidate_order_data();
    void data_path_candidate_order();
    void data_path_accepts_folders();
    void hardening_turns_off_core_dumps();
};

void TestAppStartup::dispatch_matches_whole_arguments_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("build");
    QTest::addColumn<bool>("apk");
    QTest::newRow("none") << QStringList{} << false << false;
    QTest::newRow("build") << QStringList{"--build"} << true << false;
    QTest::newRow("apk") << QStringList{"--apk"} << false << true;
    QTest::newRow("both, apk first") << QStringList{"--apk", "--build"} << true << true;
    QTest::newRow("both among others") << QStringList{"x", "--build", "y", "--apk"} << true << true;
    // An option with a value attached is a different argument, so it sets neither flag.
    QTest::newRow("with a value") << QStringList{"--build=1"} << false << false;
    QTest::newRow("prefix only") << QStringList{"--buildx", "--ap"} << false << false;
    QTest::newRow("other case") << QStringList{"--BUILD"} << false << false;
    QTest::newRow("qt style option") << QStringList{"-style", "windows"} << false << false;
}

void TestAppStartup::dispatch_matches_whole_arguments() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, build);
    QFETCH(bool, apk);
    const app::CommandLine command_line = app::parse_command_line(arguments);
    QCOMPARE(command_line.build, build);
    QCOMPARE(command_line.apk, apk);
    QCOMPARE(command_line.packaging(), build || apk);
}

void TestAppStartup::own_options_match_whole_arguments_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("help");
    QTest::addColumn<bool>("version");
    QTest::addColumn<bool>("lock");
    QTest::newRow("none") << QStringList{} << false << false << false;
    QTest::newRow("--help") << QStringList{"--help"} << true << false << false;
    QTest::newRow("-h") << QStringList{"-h"} << true << false << false;
    QTest::newRow("--version") << QStringList{"--version"} << false << true << false;
    QTest::newRow("--lock") << QStringList{"--lock"} << false << false << true;
    QTest::newRow("among packaging flags")
        << QStringList{"--build", "--version", "--apk"} << false << true << false;
    // The flags are independent: one option does not stop the parser from seeing the others.
    QTest::newRow("all three") << QStringList{"--lock", "-h", "--version"} << true << true << true;
    QTest::newRow("with a value") << QStringList{"--help=all", "--version=1", "--lock=now"} << false << false
                                  << false;
    QTest::newRow("other spellings") << QStringList{"-help", "--Help", "-v", "-V", "--h"} << false << false
                                     << false;
}

void TestAppStartup::own_options_match_whole_arguments() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, help);
    QFETCH(bool, version);
    QFETCH(bool, lock);
    const app::CommandLine command_line = app::parse_command_line(arguments);
    QCOMPARE(command_line.help, help);
    QCOMPARE(command_line.version, version);
    QCOMPARE(command_line.lock, lock);
    // Asking for --lock alone must leave prints() false; help or version makes it true, even
    // beside --lock.
    QCOMPARE(command_line.prints(), help || version);
}

void TestAppStartup::help_names_every_option() {
    const QString help = app::help_text();
    // The option doubles as the failure message, so a failing run names the one that is missing.
    for (const char* option : {"--lock", "--build", "--apk", "-h, --help", "--version"})
        QVERIFY2(help.contains(QLatin1String(option)), option);
    QVERIFY(app::version_text().startsWith(QStringLiteral("QuillVane 1.0.0\n")));
}

void TestAppStartup::data_path_candidate_order_data() {
    QTest::addColumn<bool>("packaged");
    QTest::addColumn<int>("present");
    QTest::addColumn<int>("expected");
    QTest::newRow("working directory only") << false << int(Cwd) << int(Cwd);
    QTest::newRow("base before working directory") << false << int(Base | Cwd) << int(Base);
    QTest::newRow("packaged before base") << true << int(Packaged | Base | Cwd) << int(Packaged);
    QTest::newRow("packaged, only in working directory") << true << int(Cwd) << int(Cwd);
    QTest::newRow("not packaged: packaged folder ignored") << false << int(Packaged | Cwd) << int(Cwd);
    // With the file nowhere, a path still comes back: the first candidate that applies, base here
    // and packaged in the next row.
    QTest::newRow("missing everywhere: base") << false << int(None) << int(Base);
    QTest::newRow("missing everywhere, packaged: packaged") << true << int(None) << int(Packaged);
}

void TestAppStartup::data_path_candidate_order() {
    QFETCH(bool, packaged);
    QFETCH(int, present);
    QFETCH(int, expected);
    testing_support::TestHome home;
    QTemporaryDir top;
    const QString roots[3] = {top.filePath("packaged"), top.filePath("base"), top.filePath("cwd")};
    for (int i = 0; i < 3; ++i) {
        // The folder is made whether or not the file goes in, so only the file can decide the
        // lookup.
        QDir().mkpath(roots[i]);
        if (present & (1 << i))
            touch(QDir(roots[i]).filePath("ui/styles.qss"));
    }
    // An empty first root stands for an unpackaged program, even in the row where the packaged
    // folder on disk does hold the file.
    app::ResourceRoots candidates{packaged ? std::optional<QString>(roots[0]) : std::nullopt, roots[1],
                                  roots[2]};
    // Turns the expected bit back into an index: Cwd, which is 4, gives 2.
    const int index = expected == Packaged ? 0 : expected == Base ? 1 : 2;
    QCOMPARE(app::_data_path(candidates, {"ui", "styles.qss"}), QDir(roots[index]).filePath("ui/styles.qss"));
}

void TestAppStartup::data_path_accepts_folders() {
    testing_support::TestHome home;
    QTemporaryDir top;
    // Only cwd gets a ui folder, so the lookup has to pass over base and accept a directory as a
    // match.
    QDir(top.path()).mkpath("cwd/ui");
    const app::ResourceRoots candidates{std::nullopt, top.filePath("base"), top.filePath("cwd")};
    QCOMPARE(app::_data_path(candidates, {"ui"}), QDir(top.filePath("cwd")).filePath("ui"));
}

void TestAppStartup::hardening_turns_off_core_dumps() {
#ifdef Q_OS_UNIX
    core::harden_process();
    rlimit limit{};
    QCOMPARE(getrlimit(RLIMIT_CORE, &limit), 0);
    QCOMPARE(limit.rlim_cur, rlim_t(0));
    // The hard limit counts too, since a process may raise its soft limit up to the hard one.
    QCOMPARE(limit.rlim_max, rlim_t(0));
    // umask can be read only by setting it: the call returns the previous mask, and passing 077
    // leaves the expected value in place.
    const mode_t mask = umask(077);
    QCOMPARE(mask, mode_t(077));
#else
    QSKIP("core-dump limits are a POSIX feature");
#endif
}

QTEST_GUILESS_MAIN(TestAppStartup)
#include "test_app_startup.moc"
