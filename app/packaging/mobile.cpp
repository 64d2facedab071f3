/*
 * Assembles the mobile project in MOBILE and, on a non-Windows layout, runs the debug APK build
 * there and copies the package to DIST. setup_mobile comes first in either case: it syncs the
 * needed core sources, writes the generated files and puts the entry source in place. build_apk
 * then finds or installs CMake and runs the workflow preset in MOBILE. The descriptor, the
 * generated CMake project and the package name shown to the user depend on each other, so version,
 * architecture and preset name must stay in step across them.
 */
#include "app/packaging/mobile.h"

#include "app/packaging/closure.h"
#include "app/packaging/files.h"
#include "app/packaging/mobile_project.h"
#include "app/packaging/process.h"

#include <QDir>
#include <QFileInfo>

namespace app::packaging {

namespace {

const QString MOBILE_TOOL = QStringLiteral("cmake");
// The modules of core/ the mobile program uses: the storage and the generator, and what it
// shares with the desktop window (the list's grouping and search, the marked clipboard data, the
// process hardening).
const QStringList MOBILE_MODULES = {
    QStringLiteral("vault"),       QStringLiteral("password_generator"), QStringLiteral("list_query"),
    QStringLiteral("secret_mime"), QStringLiteral("process_hardening"),  QStringLiteral("error_report")};
// The core library's target: the mobile project builds core/ with the desktop's own listfile.
const QString CORE_LISTFILE = QStringLiteral("CMakeLists.txt");
const QStringList SYSTEM_PACKAGES = {
    QStringLiteral("git"),        QStringLiteral("zip"),
    QStringLiteral("unzip"),      QStringLiteral("openjdk-17-jdk"),
    QStringLiteral("libffi-dev"), QStringLiteral("libssl-dev"),
    QStringLiteral("autoconf"),   QStringLiteral("libtool"),
    QStringLiteral("pkg-config"),
};

QStringList mobile_tool_packages() {
    return {QStringLiteral("cmake"), QStringLiteral("ninja-build")};
}

// The tool's install command as typed in a Linux shell (the README, the note for Windows users).
QString mobile_tool_install_text() {
    return QStringLiteral("sudo apt-get install -y ") + mobile_tool_packages().join(QLatin1Char(' '));
}

QString debug_command_text() {
    return mobile_debug_command().join(QLatin1Char(' '));
}

// Has to match the name the generated CMakeLists.txt composes from `version` and `android.arch` in
// the descriptor. With version 1.2.0 the file name ends in -1.2.0-arm64-v8a-debug.apk.
QString apk_hint() {
    return QStringLiteral("APK: mobile/bin/%1-%2-arm64-v8a-debug.apk").arg(APP_NAME, APP_VERSION);
}

// The core sources the storage and generator modules need, then the core library's own listfile.
void sync_core(const Layout& layout, Console& console, const QString& mobile_core) {
    const QDir core(QDir(layout.BASE).filePath(QStringLiteral("core")));
    QStringList files = core_closure(core.path(), MOBILE_MODULES);
    if (QFileInfo(core.filePath(CORE_LISTFILE)).isFile())
        files << CORE_LISTFILE;
    // A core file copied by an earlier run and no longer needed would still be built there.
    const QDir copied(mobile_core);
    // The names are listed once before anything is removed, and only .h and .cpp files directly in
    // the folder qualify, so CMakeLists.txt and subfolders stay. If an earlier run copied old.cpp
    // and the new list lacks it, old.cpp goes.
    for (const QString& stale :
         copied.entryList({QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files)) {
        if (!files.contains(stale))
            remove_path(copied.filePath(stale));
    }
    // Each listed file is copied on every run, changed or not; copy_file keeps the source's time
    // stamps, so an unchanged file looks unchanged to the build.
    for (const QString& file : files) {
        copy_file(console, core.filePath(file), copied.filePath(file));
        console.ok(QStringLiteral("Synced core/") + file);
    }
}

// Written as the platform's text, ending with a line break, reported with its name.
void write_project_file(const Layout& layout, Console& console, const QString& name,
                        const QStringList& lines) {
    write_lines(console, layout, QDir(layout.MOBILE).filePath(name), lines, true);
    console.ok(name + QStringLiteral(" written"));
}

void place_entry(const Layout& layout, Console& console) {
    const QDir mobile(layout.MOBILE);
    const QString source = mobile.filePath(_mobile_src);
    const QString entry = mobile.filePath(MOBILE_ENTRY);
    const QString shown = QStringLiteral("mobile/") + MOBILE_ENTRY;
    if (QFileInfo(source).isFile()) {
        copy_file(console, source, entry);
        console.ok(shown + QStringLiteral(" ready from ") + _mobile_src);
    } else if (QFileInfo::exists(entry)) {
        console.ok(shown + QStringLiteral(" already present"));
    } else {
        console.line(QStringLiteral("  ERROR: ") + shown + QStringLiteral(" not found!"));
        console.line(QStringLiteral("  Expected: ") + layout.native(source));
        // Thrown directly, not through `fail`, because the message has two lines and is already
        // printed.
        throw Failure();
    }
}

void print_windows_note(const Layout& layout, Console& console) {
    console.line();
    console.line(QStringLiteral("  NOTE: APK compilation requires Linux or WSL."));
    console.line(QStringLiteral("  Mobile project is ready at: ") + layout.native(layout.MOBILE));
    console.line();
    console.line(QStringLiteral("  To build:"));
    console.line(QStringLiteral("    1. Open WSL"));
    console.line(QStringLiteral("    2. cd ") +
                 layout.native(layout.MOBILE).replace(QLatin1Char('\\'), QLatin1Char('/')));
    console.line(QStringLiteral("    3. ") + mobile_tool_install_text());
    console.line(QStringLiteral("    4. ") + debug_command_text());
    console.line();
    console.line(QStringLiteral("  ") + apk_hint());
}

// Doesn't return an empty text: if the search still finds nothing after the install, the bare name
// is handed back. Because `run` throws on a non-zero status, a failed install ends the whole
// command, unlike the best-effort system packages in build_apk.
QString find_mobile_tool(const Layout& layout, Console& console) {
    QString tool = find_program(MOBILE_TOOL);
    if (tool.isEmpty()) {
        console.step(QStringLiteral("Installing CMake + Ninja"));
        console.run(package_install_command(layout, mobile_tool_packages()));
        tool = find_program(MOBILE_TOOL);
    }
    return tool.isEmpty() ? MOBILE_TOOL : tool;
}

// The first package in the listing order of MOBILE/bin, or an empty text.
QString built_package(const Layout& layout) {
    // The quillvane_apk target of the generated project puts the package in this folder. When the
    // folder doesn't exist, the listing is empty and so is the result.
    const QDir bin(QDir(layout.MOBILE).filePath(QStringLiteral("bin")));
    for (const QFileInfo& file : bin.entryInfoList(QDir::Files, QDir::Unsorted)) {
        if (file.fileName().endsWith(QLatin1String(".apk")))
            return file.filePath();
    }
    return {};
}

} // namespace

// Gives `cmake --workflow --preset android-debug`. CMake looks for CMakePresets.json in the folder
// it is run in, so the command belongs in MOBILE. build_apk swaps the first word for the path it
// found, so the program must stay first.
QStringList mobile_debug_command() {
    return {MOBILE_TOOL, QStringLiteral("--workflow"), QStringLiteral("--preset"), ANDROID_PRESET};
}

// The generated CMakeLists.txt picks these lines by pattern: lower-case letters, dots and
// underscores, then an equals sign between spaces, then the value. `android.minapi = 26` becomes
// QV_android_minapi and from there Qt's minimum SDK version. Section headers don't match and are
// skipped, so keys share one namespace across sections, and a key with a digit or a capital would
// not be read.
QStringList mobile_descriptor() {
    return {
        QStringLiteral("[app]"),
        QStringLiteral("title = QuillVane"),
        QStringLiteral("package.name = quillvane"),
        QStringLiteral("package.domain = org.quillvane"),
        QStringLiteral("source.dir = ."),
        QStringLiteral("source.include_exts = cpp,h,ui,qml,png,jpg,atlas,json"),
        QStringLiteral("source.include_patterns = core/*.cpp,core/*.h"),
        QStringLiteral("version = ") + APP_VERSION,
        QStringLiteral("requirements = Qt6,Qt6::Core,Qt6::Gui,Qt6::Widgets,OpenSSL"),
        QStringLiteral("orientation = portrait"),
        QStringLiteral("fullscreen = 0"),
        QStringLiteral("android.minapi = 26"),
        QStringLiteral("android.ndk = 25b"),
        QStringLiteral("android.sdk = 34"),
        QStringLiteral("android.accept_sdk_license = True"),
        QStringLiteral("android.arch = arm64-v8a"),
        QStringLiteral("android.permissions = INTERNET,WRITE_EXTERNAL_STORAGE,READ_EXTERNAL_STORAGE"),
        QStringLiteral("android.api = 34"),
        QStringLiteral("android.ndk_api = 26"),
        QStringLiteral("android.enable_androidx = True"),
        // Qt on Android logs under the application's name.
        QStringLiteral("android.logcat_filters = *:S %1:D").arg(APP_NAME),
        QString(),
        QStringLiteral("[androiddeployqt]"),
        QStringLiteral("log_level = 2"),
        QStringLiteral("warn_on_root = 1"),
    };
}

QStringList mobile_readme() {
    return {
        QStringLiteral("# QuillVane Mobile"),
        QString(),
        QStringLiteral("Build APK:"),
        QStringLiteral("```"),
        QStringLiteral("cd mobile"),
        mobile_tool_install_text(),
        debug_command_text(),
        QStringLiteral("```"),
        QString(),
        apk_hint(),
    };
}

void setup_mobile(const Layout& layout, Console& console) {
    console.step(QStringLiteral("Assembling mobile project in ") + layout.native(layout.MOBILE) +
                 QLatin1Char('/'));
    const QString mobile_core = QDir(layout.MOBILE).filePath(QStringLiteral("core"));
    make_dir(console, mobile_core);
    sync_core(layout, console, mobile_core);

    write_project_file(layout, console, MOBILE_DESCRIPTOR, mobile_descriptor());
    write_project_file(layout, console, MOBILE_CMAKELISTS, mobile_cmakelists());
    write_project_file(layout, console, MOBILE_PRESETS, mobile_presets());
    // Throws when there is no entry source; the core copy and the CMake files are then already
    // written, the README and the libraries note are not.
    place_entry(layout, console);
    write_project_file(layout, console, QStringLiteral("README.md"), mobile_readme());
    write_project_file(layout, console, MOBILE_DEPENDENCIES, mobile_dependencies_note());
}

void build_apk(const Layout& layout, Console& console) {
    console.banner(QStringLiteral("QuillVane - Android APK Build"), QLatin1Char('#'));
    setup_mobile(layout, console);
    // The project is complete by now; for Windows the user gets the steps for WSL and the command
    // ends without a failure.
    if (layout.windows) {
        print_windows_note(layout, console);
        return;
    }

    const QString tool = find_mobile_tool(layout, console);
    if (!find_program(QStringLiteral("apt-get")).isEmpty()) {
        console.step(QStringLiteral("Ensuring system dependencies"));
        // Best effort: the Android build says itself what is still missing.
        run_process(package_install_command(layout, SYSTEM_PACKAGES), layout.BASE);
    }
    console.step(QStringLiteral("Running ") + debug_command_text() + QStringLiteral("  (first run ~30 min)"));
    QStringList command = mobile_debug_command();
    command.first() = tool;
    // run_process hands the exit status back where Console::run would throw, so the outcome can be
    // reported after looking for the package. MOBILE is the working folder because the presets are
    // there.
    const int status = run_process(command, layout.MOBILE);

    const QString package = built_package(layout);
    if (!package.isEmpty()) {
        make_dir(console, layout.DIST);
        // The name carries no version, so a new package takes the place of the last one in DIST.
        const QString copy = QDir(layout.DIST).filePath(APP_NAME + QStringLiteral(".apk"));
        copy_file(console, package, copy);
        console.ok(QStringLiteral("APK -> ") + layout.native(copy));
    } else if (status == 0) {
        console.ok(QStringLiteral("Build done \u2014 check ") +
                   layout.native(QDir(layout.MOBILE).filePath(QStringLiteral("bin"))));
    } else {
        console.line(QStringLiteral("  Check output above. Retry: cd ") + layout.native(layout.MOBILE) +
                     QStringLiteral(" && ") + debug_command_text());
    }
}

} // namespace app::packaging
