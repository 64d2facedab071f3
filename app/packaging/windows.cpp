/*
 * Builds the packaged program with CMake, from checking the tools to handing over to the installer
 * step. The order in build_windows matters: the tools must be there before CMake runs, and old
 * work files go before the new configure. The steps pass nothing to each other directly; they meet
 * in the folders that Layout names, and report through the one Console.
 */
#include "app/packaging/windows.h"

#include "app/packaging/files.h"
#include "app/packaging/installer.h"
#include "app/packaging/process.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

namespace app::packaging {

namespace {

// A program the bundler needs, and the package that brings it.
struct BundlerTool {
    // The name is shown to the user, the program is looked up on the search path, and the package
    // is given to the installer.
    QString name;
    QString program;
    QString package;
};

// Program and package names can differ: on Windows windeployqt is looked up by that name but comes
// from the qt6-tools package. Other systems need CMake alone.
QList<BundlerTool> bundler_tools(const Layout& layout) {
    if (layout.windows)
        return {
            {QStringLiteral("CMake"), QStringLiteral("cmake"), QStringLiteral("mingw-w64-ucrt-x86_64-cmake")},
            {QStringLiteral("windeployqt"), QStringLiteral("windeployqt"),
             QStringLiteral("mingw-w64-ucrt-x86_64-qt6-tools")}};
    return {{QStringLiteral("CMake"), QStringLiteral("cmake"), QStringLiteral("cmake")}};
}

// Shared by clean_build and build_exe, so the folder removed is the one the next configure fills.
QString work_dir(const Layout& layout) {
    return QDir(layout.BASE).filePath(QStringLiteral("build"));
}

// CMake's parallel build level when the caller set one, else one job per processor.
QString build_jobs() {
    // Stays false when the variable is unset or not a number. A level of "8" gives 8 jobs; "0",
    // "-2" or "many" falls back to the processor count.
    bool number = false;
    const int level = qEnvironmentVariableIntValue("CMAKE_BUILD_PARALLEL_LEVEL", &number);
    return QString::number(number && level > 0 ? level : QThread::idealThreadCount());
}

} // namespace

void ensure_bundler(const Layout& layout, Console& console) {
    const QList<BundlerTool> tools = bundler_tools(layout);
    QStringList names;
    // Holds packages, not display names, since it goes straight into the install command; tools
    // that were found are left out.
    QStringList missing;
    for (const BundlerTool& tool : tools) {
        names << tool.name;
        if (find_program(tool.program).isEmpty())
            missing << tool.package;
    }
    console.step(QStringLiteral("Checking ") + names.join(QStringLiteral(" and ")));
    if (missing.isEmpty()) {
        console.ok(QStringLiteral("Already installed"));
        return;
    }
    console.step(QStringLiteral("Installing..."));
    console.run(package_install_command(layout, missing));
    console.ok(QStringLiteral("Done"));
}

void clean_build(const Layout& layout, Console& console) {
    console.step(QStringLiteral("Cleaning"));
    remove_path(work_dir(layout));
    remove_path(QDir(layout.BASE).filePath(QStringLiteral("CMakeCache.txt")));
    console.ok(QStringLiteral("Clean"));
}

void build_exe(const Layout& layout, Console& console) {
    console.banner(QStringLiteral("Step 1 - EXE"), QLatin1Char('-'));
    make_dir(console, layout.DIST);

    // Configure, build and install must all be given this same folder: the later two read what the
    // configure step wrote there.
    const QString build = layout.native(work_dir(layout));
    const QString release = QStringLiteral("Release");
    // --fresh drops any cache left in the work folder. The install rules of CMakeLists.txt carry
    // the data files (each only when present) and, on Windows, the icon and Qt's deployment.
    console.run({QStringLiteral("cmake"), QStringLiteral("--fresh"), QStringLiteral("-S"),
                 layout.native(layout.BASE), QStringLiteral("-B"), build,
                 QStringLiteral("-DCMAKE_BUILD_TYPE=") + release, QStringLiteral("-DQUILLVANE_PACKAGED=ON"),
                 QStringLiteral("-DQUILLVANE_RESOURCE_SUBDIR=."),
                 QStringLiteral("-DQUILLVANE_BUILD_TESTS=OFF"), QStringLiteral("-DCMAKE_INSTALL_BINDIR=."),
                 QStringLiteral("-DQUILLVANE_INSTALL_DATADIR=."),
                 QStringLiteral("-DQUILLVANE_INSTALL_DESKTOP_ENTRY=OFF")});
    // Generators that hold several configurations take theirs from --config; the others took it
    // from CMAKE_BUILD_TYPE in the configure step.
    console.run({QStringLiteral("cmake"), QStringLiteral("--build"), build, QStringLiteral("--config"),
                 release, QStringLiteral("--parallel"), build_jobs()});
    // The earlier program folder is replaced, not merged into.
    remove_path(layout.EXE_DIR);
    // The "." folders set in the configure step are relative to this prefix, which is how EXE_DIR
    // itself, not a bin folder below it, becomes the target.
    console.run({QStringLiteral("cmake"), QStringLiteral("--install"), build, QStringLiteral("--config"),
                 release, QStringLiteral("--prefix"), layout.native(layout.EXE_DIR)});

    // Looks for the program file itself, so a build that ends without producing it at the expected
    // path is still noticed.
    if (!QFileInfo::exists(layout.EXE_PATH))
        console.fail(QStringLiteral("EXE not found"));
    console.ok(QStringLiteral("EXE -> ") + layout.native(layout.EXE_PATH));
}

void build_windows(const Layout& layout, Console& console) {
    console.banner(QStringLiteral("QuillVane - Windows Build"), QLatin1Char('#'));
    ensure_bundler(layout, console);
    clean_build(layout, console);
    build_exe(layout, console);
    write_iss(layout, console);

    console.banner(QStringLiteral("Windows Build Complete"), QLatin1Char('-'));
    console.line(QStringLiteral("  EXE:       ") + layout.native(layout.EXE_DIR));
    // The installer is optional in this summary: its line appears only when the file is there.
    if (QFileInfo::exists(layout.INSTALLER))
        console.line(QStringLiteral("  Installer: ") + layout.native(layout.INSTALLER));
}

} // namespace app::packaging
