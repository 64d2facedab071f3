/*
 * Builds the Inno Setup script from a Layout, writes it to DIST and hands it to the ISCC compiler.
 * write_iss sets the order: the script first, then the compiler search, then the run and a check
 * that the installer exists. A system without the compiler still gets the script. Errors in
 * writing or compiling leave as Failure through the console, so the steps that follow can rely on
 * the earlier ones.
 */
#include "app/packaging/installer.h"

#include "app/packaging/files.h"
#include "app/packaging/process.h"

#include <QFile>
#include <QFileInfo>

namespace app::packaging {

// OutputDir and OutputBaseFilename together must give layout.INSTALLER, which write_iss looks for
// after the compiler run. `arg` fills only the %1 marks; {#MyAppName} is left to Inno's
// preprocessor, and {app} or {group} to the setup program. The doubled brace in AppId is Inno's
// escape for a literal one.
QStringList installer_script(const Layout& layout) {
    // The suffix doesn't depend on layout.windows: the installed program is a Windows one either
    // way.
    const QString exe = EXE_NAME + QStringLiteral(".exe");
    return {
        QStringLiteral("; QuillVane Inno Setup Script"),
        QStringLiteral("#define MyAppName \"%1\"").arg(APP_NAME),
        QStringLiteral("#define MyAppVersion \"%1\"").arg(APP_VERSION),
        QStringLiteral("#define MyAppPublisher \"%1\"").arg(APP_PUBLISHER),
        QString(),
        QStringLiteral("[Setup]"),
        QStringLiteral("AppId={{E4A1B2C3-D5E6-F7A8-B9C0-D1E2F3A4B5C6}"),
        QStringLiteral("AppName={#MyAppName}"),
        QStringLiteral("AppVersion={#MyAppVersion}"),
        QStringLiteral("AppPublisher={#MyAppPublisher}"),
        QStringLiteral("DefaultDirName={autopf}\\{#MyAppName}"),
        QStringLiteral("DefaultGroupName={#MyAppName}"),
        QStringLiteral("AllowNoIcons=yes"),
        QStringLiteral("OutputDir=") + layout.native(layout.DIST),
        QStringLiteral("OutputBaseFilename=QuillVane_Installer"),
        QStringLiteral("SetupIconFile=") + layout.native(layout.ICO),
        QStringLiteral("Compression=lzma2/ultra64"),
        QStringLiteral("SolidCompression=yes"),
        QStringLiteral("WizardStyle=modern"),
        QStringLiteral("PrivilegesRequiredOverridesAllowed=dialog"),
        QStringLiteral("UninstallDisplayIcon={app}\\") + exe,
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
        QStringLiteral("Source: \"%1\\*\"; DestDir: \"{app}\"; \\").arg(layout.native(layout.EXE_DIR)),
        QStringLiteral("        Flags: ignoreversion recursesubdirs createallsubdirs"),
        QString(),
        QStringLiteral("[Icons]"),
        QStringLiteral("Name: \"{group}\\{#MyAppName}\"; Filename: \"{app}\\%1\"").arg(exe),
        QStringLiteral("Name: \"{group}\\Uninstall {#MyAppName}\"; Filename: \"{uninstallexe}\""),
        QStringLiteral("Name: \"{commondesktop}\\{#MyAppName}\"; \\"),
        QStringLiteral("      Filename: \"{app}\\%1\"; Tasks: desktopicon").arg(exe),
        QString(),
        QStringLiteral("[Run]"),
        QStringLiteral("Filename: \"{app}\\%1\"; \\").arg(exe),
        QStringLiteral("          Description: \"{cm:LaunchProgram,%1}\"; \\").arg(APP_NAME),
        QStringLiteral("          Flags: nowait postinstall skipifsilent"),
    };
}

QString find_iscc(const Layout& layout) {
    // Both spellings are tried because file names are case-sensitive on Linux.
    for (const QString& name : {QStringLiteral("ISCC"), QStringLiteral("iscc")}) {
        const QString found = find_program(name);
        if (!found.isEmpty())
            return found;
    }
    // Drive-letter paths only mean something on Windows.
    if (layout.windows) {
        // The first existing path wins, so an Inno Setup 6 install is taken before version 5.
        for (const QString& candidate : ISCC_CANDIDATES) {
            if (QFileInfo::exists(candidate))
                return candidate;
        }
    }
    return {};
}

void write_iss(const Layout& layout, Console& console) {
    console.banner(QStringLiteral("Step 2 - Installer"), QLatin1Char('-'));
    make_dir(console, layout.DIST);
    // The old script goes first, so that a failed write doesn't leave it to pass for the new one.
    QFile::remove(layout.ISS_PATH);
    write_lines(console, layout, layout.ISS_PATH, installer_script(layout), false);
    console.ok(QStringLiteral("ISS -> ") + layout.native(layout.ISS_PATH));

    const QString iscc = find_iscc(layout);
    if (iscc.isEmpty()) {
        console.line(QStringLiteral("  WARNING: Inno Setup not found - get it from ") + INNO_SETUP_PAGE);
        console.line(QStringLiteral("  ISS is ready: ") + layout.native(layout.ISS_PATH));
        // A missing compiler is no failure: nothing is thrown, so run_packaging goes on to the APK
        // if asked.
        return;
    }
    // `run` throws on a non-zero exit status, so the check below is reached only after ISCC
    // reports success.
    console.run({iscc, layout.native(layout.ISS_PATH)});
    if (!QFileInfo::exists(layout.INSTALLER))
        console.fail(QStringLiteral("Installer not found after ISCC"));
    console.ok(QStringLiteral("Installer -> ") + layout.native(layout.INSTALLER));
}

} // namespace app::packaging
