#pragma once

#include "app/packaging/console.h"
#include "app/packaging/constants.h"

#include <QString>
#include <QStringList>

// The --apk command: a Qt for Android project in MOBILE, built with CMake's Android workflow.
namespace app::packaging {

// The mobile program's own entry source, kept in MOBILE; copied to MOBILE_ENTRY for the build.
inline const QString _mobile_src = QStringLiteral("mobile_main.cpp");
inline const QString MOBILE_ENTRY = QStringLiteral("main.cpp");
// The build descriptor the mobile project's CMake build reads.
inline const QString MOBILE_DESCRIPTOR = QStringLiteral("android-build.ini");

// The Android debug build, run in MOBILE.
QStringList mobile_debug_command();
// The lines of the build descriptor and of the mobile project's README.
QStringList mobile_descriptor();
QStringList mobile_readme();

// Assembles MOBILE: the core sources the storage and generator need with the core library's
// listfile, the descriptor, the CMake project and presets, the entry file, the README and the note
// on the Android libraries.
void setup_mobile(const Layout& layout, Console& console);
void build_apk(const Layout& layout, Console& console);

} // namespace app::packaging
