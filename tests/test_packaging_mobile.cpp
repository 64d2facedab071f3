/*
 * Runs the packaging entry point with the APK option on a temporary source tree, with scripted
 * tools as the whole search path. A test first sets up the tree and the tools, since both are read
 * during the run, then compares the printed text, the exit status, the files under mobile/ and
 * dist/, and the recorded tool calls. The list of synced files serves twice: as the expected
 * progress lines, where its order matters, and as the expected folder content, where it is sorted
 * first.
 */
#include "app/packaging/mobile.h"
#include "app/packaging/process.h"
#include "test_packaging_fakes.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace packaging_testing;

namespace {

// A source tree with the storage and generator modules, the core files they need (named in
// both include forms, one implemented by a source of another name), another core module that
// they do not need, the core library's listfile and the mobile program's entry source.
void write_sources(const Fixture& fixture) {
    // This starts a chain that has to be followed to its end: vault.h names vault_entries.h, which
    // names store.h, which names json.h. There is no vault.cpp, so a module may consist of a
    // header alone.
    fixture.write(QStringLiteral("core/vault.h"), "#include \"core/vault_entries.h\"\n");
    fixture.write(QStringLiteral("core/vault_entries.h"), "#include <QString>\n#include \"core/store.h\"\n");
    // The clock is reachable just through this oddly spaced include, so clock.h and clock.cpp
    // would drop out of the synced set if spaces around the # were not accepted.
    fixture.write(QStringLiteral("core/vault_entries.cpp"),
                  "#include \"core/vault_entries.h\"\n  #  include \"core/clock.h\"\n");
    fixture.write(QStringLiteral("core/password_generator.h"), "// generator header\n");
    fixture.write(QStringLiteral("core/password_generator.cpp"),
                  "#include \"core/password_generator.h\"\n#include \"crypto.h\"\n");
    fixture.write(QStringLiteral("core/store.h"), "#include \"core/json.h\"\n");
    fixture.write(QStringLiteral("core/store.cpp"), "#include \"core/store.h\"\n");
    // No header is called storage_key.h, so this source cannot be found by matching names. What
    // ties it to the synced set is its include of store.h, and it is expected in the copy.
    fixture.write(QStringLiteral("core/storage_key.cpp"), "#include \"core/store.h\"\n");
    fixture.write(QStringLiteral("core/json.h"), "// header only\n");
    fixture.write(QStringLiteral("core/clock.h"), "// clock\n");
    fixture.write(QStringLiteral("core/clock.cpp"), "#include \"core/clock.h\"\n");
    fixture.write(QStringLiteral("core/crypto.h"), "// crypto\n");
    fixture.write(QStringLiteral("core/crypto.cpp"), "#include \"core/crypto.h\"\n");
    // The audit pair includes needed headers, but no file outside the pair includes audit.h. Using
    // a synced header is therefore not enough to be synced, and neither file may turn up in the
    // mobile core.
    fixture.write(QStringLiteral("core/audit.h"), "#include \"core/json.h\"\n");
    fixture.write(QStringLiteral("core/audit.cpp"), "#include \"core/audit.h\"\n#include \"core/store.h\"\n");
    // The name begins with "vault" like a storage module, but the extension is not that of a
    // source, so it must stay behind.
    fixture.write(QStringLiteral("core/vaultish.txt"), "not a source\n");
    fixture.write(QStringLiteral("core/CMakeLists.txt"), "add_library(quillvane_core STATIC)\n");
    fixture.write(QStringLiteral("mobile/mobile_main.cpp"), "int main() { return 0; }\n");
}

// What the mobile project's core holds for write_sources, in the order synced.
const QStringList SYNCED = {
    QStringLiteral("vault.h"),
    QStringLiteral("vault_entries.cpp"),
    QStringLiteral("vault_entries.h"),
    QStringLiteral("password_generator.cpp"),
    QStringLiteral("password_generator.h"),
    QStringLiteral("clock.cpp"),
    QStringLiteral("clock.h"),
    QStringLiteral("crypto.cpp"),
    QStringLiteral("crypto.h"),
    QStringLiteral("json.h"),
    QStringLiteral("storage_key.cpp"),
    QStringLiteral("store.cpp"),
    QStringLiteral("store.h"),
    QStringLiteral("CMakeLists.txt"),
};

// The apt-get script records its call and succeeds without installing anything. The sudo script
// passes the command to it, so one install through sudo leaves two lines in the log: the sudo
// call, then the apt-get call.
void add_installers(FakeTools& tools) {
    tools.add(QStringLiteral("apt-get"));
    add_sudo(tools);
}

// Builds the text expected from the opening banner to the last generated file, which Linux and
// Windows runs share. The caller passes the mobile folder as it should be displayed, so a Windows
// layout hands in the native form.
QString setup_output(const QString& mobile) {
    QString synced;
    // The printed order is part of the check: the storage and generator modules first, then the
    // files they depend on, and the listfile last.
    for (const QString& file : SYNCED)
        synced += QStringLiteral("  ok: Synced core/") + file + QLatin1Char('\n');
    return banner(QStringLiteral("QuillVane - Android APK Build"), QLatin1Char('#')) +
           QStringLiteral("\n  > Assembling mobile project in %1/\n").arg(mobile) + synced +
           QStringLiteral("  ok: android-build.ini written\n"
                          "  ok: CMakeLists.txt written\n"
                          "  ok: CMakePresets.json written\n"
                          "  ok: mobile/main.cpp ready from mobile_main.cpp\n"
                          "  ok: README.md written\n"
                          "  ok: ANDROID_DEPENDENCIES.md written\n");
}

// The named presets of one kind in CMakePresets.json.
QStringList preset_names(const QJsonObject& presets, const char* kind) {
    QStringList names;
    // A key that is absent gives an empty array and so an empty list, which makes the caller's
    // comparison fail instead of crashing.
    for (const QJsonValue& preset : presets.value(QLatin1String(kind)).toArray())
        names << preset.toObject().value(QStringLiteral("name")).toString();
    return names;
}

} // namespace

class TestPackagingMobile : public QObject {
    Q_OBJECT

private slots:
    void package_is_copied_to_dist() {
        Fixture fixture;
        write_sources(fixture);
        add_cmake(fixture.tools, {});
        add_installers(fixture.tools);
        // The source tree has no such file in core/, so it can disappear from the mobile core just
        // by being cleared out. The folder listing below would show it if it survived.
        fixture.write(QStringLiteral("mobile/core/removed_since.cpp"), "// from an earlier run\n");
        // Three days back is far enough that a copy stamped with the time of the run cannot pass
        // for one that kept the original time.
        const QDateTime old_time = QDateTime::currentDateTimeUtc().addDays(-3);
        {
            QFile header(fixture.path(QStringLiteral("core/vault.h")));
            // Setting a file time needs an open file, and ReadWrite opens it without emptying it.
            // The enclosing block closes the header again before packaging reads it.
            QVERIFY(header.open(QIODevice::ReadWrite));
            QVERIFY(header.setFileTime(old_time, QFileDevice::FileModificationTime));
        }

        const Outcome outcome = run_packaging(fixture.layout(), false, true);

        const QString mobile = fixture.path(QStringLiteral("mobile"));
        QCOMPARE(
            outcome.output,
            setup_output(mobile) +
                QStringLiteral("\n  > Ensuring system dependencies\n"
                               "\n  > Running cmake --workflow --preset android-debug  (first run ~30 min)\n"
                               "  ok: APK -> %1/dist/QuillVane.apk\n")
                    .arg(fixture.base));
        QCOMPARE(outcome.status, 0);
        // These three bytes are what the fake workflow writes into bin/, so the check covers the
        // content of the copy and its new name, not just that a file exists.
        QCOMPARE(fixture.read(QStringLiteral("dist/QuillVane.apk")), QByteArray("apk"));

        // The project: the sources the modules need and the core library's listfile, with their
        // time stamps, and nothing left from an earlier run; the entry file; the descriptor and
        // the README byte for byte; a CMake project over core/ with both workflow presets.
        QStringList expected = SYNCED;
        // The folder is listed by name while the list is in sync order, so a sorted copy is
        // compared. Both sorts are case-sensitive and put CMakeLists.txt ahead of the lowercase
        // names.
        expected.sort();
        QCOMPARE(QDir(mobile + QStringLiteral("/core")).entryList(QDir::Files, QDir::Name), expected);
        // Whole seconds are compared, so a copy that loses fractions of a second still counts as
        // keeping the time.
        QCOMPARE(QFileInfo(mobile + QStringLiteral("/core/vault.h")).lastModified().toSecsSinceEpoch(),
                 old_time.toSecsSinceEpoch());
        // Reading a file that cannot be opened gives empty bytes, so two absent files would
        // compare equal here. The listing check above is what proves the copies exist.
        for (const QString& file : SYNCED) {
            QCOMPARE(fixture.read(QStringLiteral("mobile/core/") + file),
                     fixture.read(QStringLiteral("core/") + file));
        }
        QCOMPARE(fixture.read(QStringLiteral("mobile/main.cpp")), QByteArray("int main() { return 0; }\n"));
        QCOMPARE(fixture.read(QStringLiteral("mobile/android-build.ini")),
                 QByteArray("[app]\n"
                            "title = QuillVane\n"
                            "package.name = quillvane\n"
                            "package.domain = org.quillvane\n"
                            "source.dir = .\n"
                            "source.include_exts = cpp,h,ui,qml,png,jpg,atlas,json\n"
                            "source.include_patterns = core/*.cpp,core/*.h\n"
                            "version = 1.0.0\n"
                            "requirements = Qt6,Qt6::Core,Qt6::Gui,Qt6::Widgets,OpenSSL\n"
                            "orientation = portrait\n"
                            "fullscreen = 0\n"
                            "android.minapi = 26\n"
                            "android.ndk = 25b\n"
                            "android.sdk = 34\n"
                            "android.accept_sdk_license = True\n"
                            "android.arch = arm64-v8a\n"
                            "android.permissions = INTERNET,WRITE_EXTERNAL_STORAGE,READ_EXTERNAL_STORAGE\n"
                            "android.api = 34\n"
                            "android.ndk_api = 26\n"
                            "android.enable_androidx = True\n"
                            "android.logcat_filters = *:S QuillVane:D\n"
                            "\n"
                            "[androiddeployqt]\n"
                            "log_level = 2\n"
                            "warn_on_root = 1\n"));
        QCOMPARE(fixture.read(QStringLiteral("mobile/README.md")),
                 QByteArray("# QuillVane Mobile\n"
                            "\n"
                            "Build APK:\n"
                            "```\n"
                            "cd mobile\n"
                            "sudo apt-get install -y cmake ninja-build\n"
                            "cmake --workflow --preset android-debug\n"
                            "```\n"
                            "\n"
                            "APK: mobile/bin/QuillVane-1.0.0-arm64-v8a-debug.apk\n"));

        // The newlines on both sides require the command to be a whole line, so a commented-out or
        // indented one does not match.
        QVERIFY(fixture.read(QStringLiteral("mobile/CMakeLists.txt")).contains("\nadd_subdirectory(core)\n"));
        QJsonParseError error;
        const QJsonObject presets =
            QJsonDocument::fromJson(fixture.read(QStringLiteral("mobile/CMakePresets.json")), &error)
                .object();
        // Text that fails to parse yields an empty object. Checking the error first reports the
        // real cause rather than a puzzling mismatch in the preset names.
        QCOMPARE(error.error, QJsonParseError::NoError);
        const QStringList both{QStringLiteral("android-debug"), QStringLiteral("host")};
        for (const char* kind : {"configurePresets", "buildPresets", "workflowPresets"})
            QCOMPARE(preset_names(presets, kind), both);
        QVERIFY(fixture.read(QStringLiteral("mobile/ANDROID_DEPENDENCIES.md"))
                    .contains("QUILLVANE_ANDROID_DEPS"));

        const QStringList calls = fixture.tools.calls();
        // This matches one complete log line, so the packages and their order are fixed, while
        // other calls may come before or after it.
        QVERIFY(
            calls.contains(QStringLiteral("apt-get [install] [-y] [-qq] [git] [zip] [unzip] [openjdk-17-jdk] "
                                          "[libffi-dev] [libssl-dev] [autoconf] [libtool] [pkg-config]")));
        QCOMPARE(calls.last(), QStringLiteral("cmake [--workflow] [--preset] [android-debug]"));
    }

    void no_package_data() {
        // The rows cover a workflow that leaves no package, once ending with 0 and once with 2.
        // The {MOBILE} marker is filled in by the test, because the temporary folder does not
        // exist yet when the rows are built.
        QTest::addColumn<int>("exit_status");
        QTest::addColumn<bool>("apt_get");
        QTest::addColumn<QString>("ending");
        QTest::newRow("build succeeded")
            << 0 << true << QStringLiteral("  ok: Build done \u2014 check {MOBILE}/bin\n");
        QTest::newRow("build failed") << 2 << false
                                      << QStringLiteral("  Check output above. Retry: cd {MOBILE} && "
                                                        "cmake --workflow --preset android-debug\n");
    }
    void no_package() {
        QFETCH(int, exit_status);
        QFETCH(bool, apt_get);
        QFETCH(QString, ending);
        Fixture fixture;
        write_sources(fixture);
        // In field order: the build exits with 0, the install makes a program, the workflow makes
        // no package, and the workflow ends with the row's status.
        add_cmake(fixture.tools, {0, true, false, exit_status});
        if (apt_get)
            add_installers(fixture.tools);

        const Outcome outcome = run_packaging(fixture.layout(), false, true);

        const QString mobile = fixture.path(QStringLiteral("mobile"));
        // The expected ending begins with the tail of the workflow heading, so any extra line
        // between that heading and the closing message fails the test.
        QVERIFY2(outcome.output.endsWith(QStringLiteral("  (first run ~30 min)\n") +
                                         ending.replace(QStringLiteral("{MOBILE}"), mobile)),
                 qPrintable(outcome.output));
        // Without apt-get on the search path the dependency step has to be skipped altogether,
        // heading included.
        QCOMPARE(outcome.output.contains(QStringLiteral("Ensuring system dependencies")), apt_get);
        // Both rows expect 0, even the one whose workflow exits with 2, so the printed message is
        // what tells the two outcomes apart.
        QCOMPARE(outcome.status, 0);
        QVERIFY(!QFileInfo::exists(fixture.path(QStringLiteral("dist"))));
    }

    void entry_file_data() {
        QTest::addColumn<bool>("entry_present");
        QTest::newRow("entry already there") << true;
        QTest::newRow("nothing") << false;
    }
    void entry_file() {
        QFETCH(bool, entry_present);
        // The sources are deliberately not written, so there is no mobile_main.cpp to copy and the
        // outcome depends on whether main.cpp is already in the mobile folder.
        Fixture fixture;
        add_cmake(fixture.tools, {});
        if (entry_present)
            fixture.write(QStringLiteral("mobile/main.cpp"), "// kept\n");

        const Outcome outcome = run_packaging(fixture.layout(), false, true);

        const QString mobile = fixture.path(QStringLiteral("mobile"));
        if (entry_present) {
            QVERIFY(outcome.output.contains(QStringLiteral("  ok: CMakePresets.json written\n"
                                                           "  ok: mobile/main.cpp already present\n"
                                                           "  ok: README.md written\n")));
            QCOMPARE(fixture.read(QStringLiteral("mobile/main.cpp")), QByteArray("// kept\n"));
            QCOMPARE(outcome.status, 0);
        } else {
            // The run has to stop at this point: the error follows directly after the presets, no
            // README line comes later, and the empty call log shows that cmake was not started.
            QVERIFY(outcome.output.endsWith(QStringLiteral("  ok: CMakePresets.json written\n"
                                                           "  ERROR: mobile/main.cpp not found!\n"
                                                           "  Expected: %1/mobile_main.cpp\n")
                                                .arg(mobile)));
            QCOMPARE(outcome.status, 1);
            QVERIFY(fixture.tools.calls().isEmpty());
        }
    }

    void windows_prints_how_to_finish() {
        Fixture fixture;
        write_sources(fixture);
        add_cmake(fixture.tools, {});
        add_installers(fixture.tools);
        // The flag selects the Windows behaviour whatever system the test runs on.
        const app::packaging::Layout layout = fixture.layout(true);

        const Outcome outcome = run_packaging(layout, false, true);

        const QString mobile = layout.native(fixture.path(QStringLiteral("mobile")));
        // The two paths differ on purpose. The ready message shows the native form, while the cd
        // line keeps forward slashes because it is meant to be typed inside WSL.
        QCOMPARE(outcome.output,
                 setup_output(mobile) +
                     QStringLiteral("\n  NOTE: APK compilation requires Linux or WSL.\n"
                                    "  Mobile project is ready at: %1\n"
                                    "\n  To build:\n"
                                    "    1. Open WSL\n"
                                    "    2. cd %2\n"
                                    "    3. sudo apt-get install -y cmake ninja-build\n"
                                    "    4. cmake --workflow --preset android-debug\n"
                                    "\n  APK: mobile/bin/QuillVane-1.0.0-arm64-v8a-debug.apk\n")
                         .arg(mobile, fixture.path(QStringLiteral("mobile"))));
        QCOMPARE(outcome.status, 0);
        // The fake cmake and installers are on the search path, so an empty log shows they were
        // left alone, not that they could not be found.
        QVERIFY(fixture.tools.calls().isEmpty());
        // The Windows layout writes this file with CRLF line ends, whereas the Linux test above
        // expects the README with plain newlines.
        QVERIFY(fixture.read(QStringLiteral("mobile/README.md")).contains("```\r\ncd mobile\r\n"));
    }

    void missing_tool_is_installed_then_named() {
        Fixture fixture;
        write_sources(fixture);
        add_installers(fixture.tools); // installs nothing: the tool stays missing
        const app::packaging::Layout layout = fixture.layout();

        const Outcome outcome = run_packaging(layout, false, true);

        // The expected command comes from the same function that packaging offers for building it,
        // so this test checks that the command is announced and printed, not how it is worded.
        const QString install = app::packaging::package_install_command(
                                    layout, {QStringLiteral("cmake"), QStringLiteral("ninja-build")})
                                    .join(QLatin1Char(' '));
        QVERIFY2(outcome.output.contains(QStringLiteral("\n  > Installing CMake + Ninja\n    $ ") + install +
                                         '\n'),
                 qPrintable(outcome.output));
        // The install reports success but cmake is still absent, so the run must go on to the
        // retry advice and end with 0 rather than stop with an exception.
        QVERIFY(outcome.output.endsWith(
            QStringLiteral(
                "  Check output above. Retry: cd %1/mobile && cmake --workflow --preset android-debug\n")
                .arg(fixture.base)));
        QCOMPARE(outcome.status, 0);
    }

    void both_commands_end_with_the_closing_banner() {
        Fixture fixture;
        write_sources(fixture);
        add_cmake(fixture.tools, {});

        // With both options on, the APK line directly before the closing banner shows that the
        // mobile build finishes last.
        const Outcome outcome = run_packaging(fixture.layout(), true, true);

        QVERIFY(outcome.output.contains(QStringLiteral("  Windows Build Complete\n")));
        QVERIFY(
            outcome.output.endsWith(QStringLiteral("  ok: APK -> %1/dist/QuillVane.apk\n").arg(fixture.base) +
                                    banner(QStringLiteral("All Builds Complete"), QLatin1Char('#'))));
        QCOMPARE(outcome.status, 0);
    }
};

QTEST_GUILESS_MAIN(TestPackagingMobile)
#include "test_packaging_mobile.moc"
