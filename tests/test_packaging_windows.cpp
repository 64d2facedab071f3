/*
 * Runs the Windows packaging steps against fake command-line tools and checks the printed text,
 * the exit status, the recorded tool calls and the files left behind. Each test builds its own
 * Fixture, registers the tools that should exist, and then inspects the Outcome of run_packaging.
 * A tool that is not registered counts as absent, which is how the runs without Inno Setup or
 * CMake are made. The script test calls write_iss directly instead, so that its bytes can be
 * compared for both path styles. Marks such as {BASE} in expected texts are replaced at run time,
 * because the paths are known only then.
 */
#include "app/packaging/console.h"
#include "app/packaging/installer.h"
#include "app/packaging/process.h"
#include "test_packaging_fakes.h"

#include <QtTest>

using namespace packaging_testing;

class TestPackagingWindows : public QObject {
    Q_OBJECT

private slots:
    // The expected command lines contain "--parallel 3", so the job count is pinned here before
    // each test and data row.
    void init() { qputenv("CMAKE_BUILD_PARALLEL_LEVEL", "3"); }
    // Runs after a failed test as well, so the pinned count does not stay in the environment.
    void cleanup() { qunsetenv("CMAKE_BUILD_PARALLEL_LEVEL"); }

    // A missing Inno Setup is a warning and not a failure: the script is still written and the
    // status stays 0. The whole output is compared, which also fixes the order of the steps.
    void build_without_inno_setup() {
        Fixture fixture;
        // Empty braces take the defaults: a build that succeeds and leaves a program, as the
        // expected output below shows.
        add_cmake(fixture.tools, {});
        // Plants leftovers of earlier runs: a build cache, an in-source cache, a stale file in the
        // bundle and an old script. Each one has a check at the end that it was removed or
        // replaced.
        fixture.write(QStringLiteral("build/CMakeCache.txt"), "old");
        fixture.write(QStringLiteral("CMakeCache.txt"), "in-source");
        fixture.write(QStringLiteral("dist/QuillVane/stale.txt"), "earlier run");
        fixture.write(QStringLiteral("dist/QuillVane_Setup.iss"), "earlier script");

        const Outcome outcome = run_packaging(fixture.layout(), true, false);

        // The step line names the program inside dist/QuillVane, while the closing summary names
        // only the folder.
        QString expected =
            banner(QStringLiteral("QuillVane - Windows Build"), QLatin1Char('#')) +
            QStringLiteral("\n  > Checking CMake\n"
                           "  ok: Already installed\n"
                           "\n  > Cleaning\n"
                           "  ok: Clean\n") +
            banner(QStringLiteral("Step 1 - EXE"), QLatin1Char('-')) +
            QStringLiteral("    $ cmake --fresh -S {BASE} -B {BASE}/build -DCMAKE_BUILD_TYPE=Release "
                           "-DQUILLVANE_PACKAGED=ON -DQUILLVANE_RESOURCE_SUBDIR=. "
                           "-DQUILLVANE_BUILD_TESTS=OFF -DCMAKE_INSTALL_BINDIR=. "
                           "-DQUILLVANE_INSTALL_DATADIR=. -DQUILLVANE_INSTALL_DESKTOP_ENTRY=OFF\n"
                           "    $ cmake --build {BASE}/build --config Release --parallel 3\n"
                           "    $ cmake --install {BASE}/build --config Release --prefix "
                           "{BASE}/dist/QuillVane\n"
                           "  ok: EXE -> {BASE}/dist/QuillVane/QuillVane\n") +
            banner(QStringLiteral("Step 2 - Installer"), QLatin1Char('-')) +
            QStringLiteral("  ok: ISS -> {BASE}/dist/QuillVane_Setup.iss\n"
                           "  WARNING: Inno Setup not found - get it from "
                           "https://jrsoftware.org/isdl.php\n"
                           "  ISS is ready: {BASE}/dist/QuillVane_Setup.iss\n") +
            banner(QStringLiteral("Windows Build Complete"), QLatin1Char('-')) +
            QStringLiteral("  EXE:       {BASE}/dist/QuillVane\n");
        expected.replace(QStringLiteral("{BASE}"), fixture.base);
        QCOMPARE(outcome.output, expected);
        QCOMPARE(outcome.status, 0);

        // Paths with spaces reach the tool as single arguments.
        const QStringList calls = fixture.tools.calls();
        // Configure, build and install, and nothing else.
        QCOMPARE(calls.size(), 3);
        // The call record puts each argument in its own brackets, so a path split at a space would
        // show up as two bracketed pieces.
        QVERIFY(calls.at(0).startsWith(
            QStringLiteral("cmake [--fresh] [-S] [%1] [-B] [%1/build]").arg(fixture.base)));
        // The build folder must not exist at the end, although cmake was pointed at it during this
        // run.
        QVERIFY(!QFileInfo::exists(fixture.path(QStringLiteral("build"))));
        QVERIFY(!QFileInfo::exists(fixture.path(QStringLiteral("CMakeCache.txt"))));
        QVERIFY(!QFileInfo::exists(fixture.path(QStringLiteral("dist/QuillVane/stale.txt"))));
        // The test never wrote this file, so its content shows that the install step of this run
        // put it there.
        QCOMPARE(fixture.read(QStringLiteral("dist/QuillVane/QuillVane")), QByteArray("program"));
        // Only the first line is checked, enough to show that "earlier script" was overwritten.
        // The full text is compared in installer_script_bytes.
        QVERIFY(fixture.read(QStringLiteral("dist/QuillVane_Setup.iss"))
                    .startsWith("; QuillVane Inno Setup Script"));
    }

    // The rows differ only in whether the compiler leaves an installer file. Starting the compiler
    // is not enough: without the file the run ends with status 1.
    void inno_setup_compiles_data() {
        QTest::addColumn<bool>("makes_installer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("ending");
        QTest::newRow("installer made")
            << true << 0
            << QStringLiteral("    $ {ISCC} {BASE}/dist/QuillVane_Setup.iss\n"
                              "  ok: Installer -> {BASE}/dist/QuillVane_Installer.exe\n") +
                   banner(QStringLiteral("Windows Build Complete"), QLatin1Char('-')) +
                   QStringLiteral("  EXE:       {BASE}/dist/QuillVane\n"
                                  "  Installer: {BASE}/dist/QuillVane_Installer.exe\n");
        // The output must end at the FAIL line, so neither the closing banner nor the summary may
        // follow it.
        QTest::newRow("no installer") << false << 1
                                      << QStringLiteral("    $ {ISCC} {BASE}/dist/QuillVane_Setup.iss\n"
                                                        "\n  FAIL: Installer not found after ISCC\n");
    }
    void inno_setup_compiles() {
        QFETCH(bool, makes_installer);
        QFETCH(int, status);
        QFETCH(QString, ending);
        Fixture fixture;
        add_cmake(fixture.tools, {});
        // The fake compiler writes the installer beside the script it is given. For
        // {BASE}/dist/QuillVane_Setup.iss, dirname yields {BASE}/dist, which is where the run
        // expects to find the result.
        fixture.tools.add(QStringLiteral("iscc"),
                          makes_installer
                              ? QStringLiteral("printf setup > \"$(dirname \"$1\")/QuillVane_Installer.exe\"")
                              : QString());

        const Outcome outcome = run_packaging(fixture.layout(), true, false);

        // The printed command shows the full path of the tool, so it is looked up here while the
        // fixture still exists. The call record below uses the bare name.
        const QString iscc = app::packaging::find_program(QStringLiteral("iscc"));
        ending.replace(QStringLiteral("{ISCC}"), iscc).replace(QStringLiteral("{BASE}"), fixture.base);
        // A failed endsWith would report only "false", so the whole output is passed along as the
        // message.
        QVERIFY2(outcome.output.endsWith(ending), qPrintable(outcome.output));
        QCOMPARE(outcome.status, status);
        QCOMPARE(fixture.tools.calls().last(),
                 QStringLiteral("iscc [%1/dist/QuillVane_Setup.iss]").arg(fixture.base));
    }

    // Each row breaks one thing alone. The first fails the build command although a program would
    // be made; the second lets the commands succeed but makes no program.
    void bundler_failure_stops_data() {
        QTest::addColumn<int>("build_exit");
        QTest::addColumn<bool>("makes_program");
        QTest::addColumn<QString>("ending");
        QTest::newRow("build fails") << 3 << true
                                     << QStringLiteral("--parallel 3\n\n  FAIL: Command failed (exit 3)\n");
        // A missing program is noticed only after the install command, hence an ending that starts
        // at its --prefix argument.
        QTest::newRow("no program") << 0 << false
                                    << QStringLiteral(
                                           "--prefix {BASE}/dist/QuillVane\n\n  FAIL: EXE not found\n");
    }
    void bundler_failure_stops() {
        QFETCH(int, build_exit);
        QFETCH(bool, makes_program);
        QFETCH(QString, ending);
        Fixture fixture;
        add_cmake(fixture.tools, {build_exit, makes_program});

        // The last argument asks for the mobile build too. Without it, the checks that no Android
        // step ran would prove nothing.
        const Outcome outcome = run_packaging(fixture.layout(), true, true);

        QVERIFY2(outcome.output.endsWith(ending.replace(QStringLiteral("{BASE}"), fixture.base)),
                 qPrintable(outcome.output));
        // The status is 1 in both rows, so the tool's own exit code 3 appears in the message but
        // is not passed on.
        QCOMPARE(outcome.status, 1);
        // Neither the installer step nor the mobile build runs.
        QVERIFY(!outcome.output.contains(QStringLiteral("Step 2")));
        QVERIFY(!outcome.output.contains(QStringLiteral("Android")));
        QVERIFY(!QFileInfo::exists(fixture.path(QStringLiteral("dist/QuillVane_Setup.iss"))));
        QVERIFY(!QFileInfo::exists(fixture.path(QStringLiteral("mobile"))));
    }

    // When CMake is missing, the run tries to install it and then carries on to the build without
    // stopping at the check.
    void missing_cmake_is_installed_first() {
        Fixture fixture;
        // The package installer runs but brings nothing: the bundler still cannot start.
        fixture.tools.add(QStringLiteral("apt-get"));
        add_sudo(fixture.tools);
        const app::packaging::Layout layout = fixture.layout();

        const Outcome outcome = run_packaging(layout, true, false);

        // The printed command is compared with what package_install_command returns, and the call
        // record at the end separately checks the arguments that reach apt-get.
        const QString install =
            app::packaging::package_install_command(layout, {QStringLiteral("cmake")}).join(QLatin1Char(' '));
        QVERIFY2(outcome.output.contains(QStringLiteral("\n  > Checking CMake\n\n  > Installing...\n    $ ") +
                                         install + QStringLiteral("\n  ok: Done\n")),
                 qPrintable(outcome.output));
        // 127 is the status shells use for a command that was not found, here cmake, which is
        // still missing after the install.
        QVERIFY(outcome.output.endsWith(QStringLiteral("\n  FAIL: Command failed (exit 127)\n")));
        QCOMPARE(outcome.status, 1);
        // Looks for one entry instead of comparing the whole list, so other recorded calls do not
        // matter.
        QVERIFY(fixture.tools.calls().contains(QStringLiteral("apt-get [install] [-y] [-qq] [cmake]")));
    }

    // The summary lists the installer because the file exists, not because this run made it. The
    // test also shows that cleaning leaves dist/QuillVane_Installer.exe alone, although it empties
    // the bundle folder next to it.
    void earlier_installer_is_listed() {
        Fixture fixture;
        add_cmake(fixture.tools, {});
        fixture.write(QStringLiteral("dist/QuillVane_Installer.exe"), "from an earlier run");

        const Outcome outcome = run_packaging(fixture.layout(), true, false);

        QVERIFY(outcome.output.endsWith(
            QStringLiteral(
                "  WARNING: Inno Setup not found - get it from https://jrsoftware.org/isdl.php\n") +
            QStringLiteral("  ISS is ready: %1/dist/QuillVane_Setup.iss\n").arg(fixture.base) +
            banner(QStringLiteral("Windows Build Complete"), QLatin1Char('-')) +
            QStringLiteral("  EXE:       %1/dist/QuillVane\n  Installer: %1/dist/QuillVane_Installer.exe\n")
                .arg(fixture.base)));
        QCOMPARE(outcome.status, 0);
    }

    void installer_script_bytes_data() {
        QTest::addColumn<bool>("windows");
        QTest::newRow("linux") << false;
        QTest::newRow("windows") << true;
    }
    void installer_script_bytes() {
        QFETCH(bool, windows);
        Fixture fixture;
        // The layout carries the target's path style and line ends, so the Windows form of the
        // script can be checked on another system.
        const app::packaging::Layout layout = fixture.layout(windows);
        QString out_text;
        QTextStream out(&out_text);
        app::packaging::Console console(out, layout.BASE);

        app::packaging::write_iss(layout, console);

        // Expected paths go through layout.native as well, while the separator inside the Source
        // line is spelled out for each row below.
        const QString dist = layout.native(fixture.path(QStringLiteral("dist")));
        const QString ico = layout.native(fixture.path(QStringLiteral("quillvane.ico")));
        // In Inno Setup a single { starts a constant, so AppId doubles it to get a literal brace.
        // A backslash at the end of a line continues the entry on the next one. Empty strings are
        // the blank lines between sections.
        const QStringList lines = {
            QStringLiteral("; QuillVane Inno Setup Script"),
            QStringLiteral("#define MyAppName \"QuillVane\""),
            QStringLiteral("#define MyAppVersion \"1.0.0\""),
            QStringLiteral("#define MyAppPublisher \"QuillVane\""),
            QString(),
            QStringLiteral("[Setup]"),
            QStringLiteral("AppId={{E4A1B2C3-D5E6-F7A8-B9C0-D1E2F3A4B5C6}"),
            QStringLiteral("AppName={#MyAppName}"),
            QStringLiteral("AppVersion={#MyAppVersion}"),
            QStringLiteral("AppPublisher={#MyAppPublisher}"),
            QStringLiteral("DefaultDirName={autopf}\\{#MyAppName}"),
            QStringLiteral("DefaultGroupName={#MyAppName}"),
            QStringLiteral("AllowNoIcons=yes"),
            QStringLiteral("OutputDir=") + dist,
            QStringLiteral("OutputBaseFilename=QuillVane_Installer"),
            QStringLiteral("SetupIconFile=") + ico,
            QStringLiteral("Compression=lzma2/ultra64"),
            QStringLiteral("SolidCompression=yes"),
            QStringLiteral("WizardStyle=modern"),
            QStringLiteral("PrivilegesRequiredOverridesAllowed=dialog"),
            QStringLiteral("UninstallDisplayIcon={app}\\QuillVane.exe"),
            QStringLiteral("CreateUninstallRegKey=yes"),
            QString(),
            QStringLiteral("[Languages]"),
            QStringLiteral("Name: \"english\"; MessagesFile: \"compiler:Default.isl\""),
            QString(),
            QStringLiteral("[Tasks]"),
            QStringLiteral("Name: \"desktopicon\"; Description: \"{cm:CreateDesktopIcon}\"; \\"),
            QStringLiteral("      GroupDescription: \"{cm:AdditionalIcons}\"; Flags: checkedonce"),
            QString(),
            QStringLiteral("[Files]"),
            QStringLiteral("Source: \"") + dist + (windows ? QStringLiteral("\\") : QStringLiteral("/")) +
                QStringLiteral("QuillVane\\*\"; DestDir: \"{app}\"; \\"),
            QStringLiteral("        Flags: ignoreversion recursesubdirs createallsubdirs"),
            QString(),
            QStringLiteral("[Icons]"),
            QStringLiteral("Name: \"{group}\\{#MyAppName}\"; Filename: \"{app}\\QuillVane.exe\""),
            QStringLiteral("Name: \"{group}\\Uninstall {#MyAppName}\"; Filename: \"{uninstallexe}\""),
            QStringLiteral("Name: \"{commondesktop}\\{#MyAppName}\"; \\"),
            QStringLiteral("      Filename: \"{app}\\QuillVane.exe\"; Tasks: desktopicon"),
            QString(),
            QStringLiteral("[Run]"),
            QStringLiteral("Filename: \"{app}\\QuillVane.exe\"; \\"),
            QStringLiteral("          Description: \"{cm:LaunchProgram,QuillVane}\"; \\"),
            QStringLiteral("          Flags: nowait postinstall skipifsilent"),
        };
        // Catches a line added or dropped in the list above before the longer byte comparison
        // runs.
        QCOMPARE(lines.size(), 44);
        const QString eol = windows ? QStringLiteral("\r\n") : QStringLiteral("\n");
        // join puts line ends only between lines, so the file has 43 of them and none after the
        // last line. Comparing bytes would also expose a byte order mark or mixed line ends.
        QCOMPARE(fixture.read(QStringLiteral("dist/QuillVane_Setup.iss")), lines.join(eol).toUtf8());
        QVERIFY(out_text.contains(QStringLiteral("  ok: ISS -> ") + dist));
    }
};

// No widgets are used, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestPackagingWindows)
#include "test_packaging_windows.moc"
