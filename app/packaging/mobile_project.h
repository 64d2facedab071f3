#pragma once

#include <QString>
#include <QStringList>

// The build files of the mobile project that `--apk` writes beside the copied core sources: a
// CMake project over the core library and the mobile program, its presets, and how to get the
// Android builds of the libraries the core needs.
namespace app::packaging {

inline const QString MOBILE_CMAKELISTS = QStringLiteral("CMakeLists.txt");
inline const QString MOBILE_PRESETS = QStringLiteral("CMakePresets.json");
inline const QString MOBILE_DEPENDENCIES = QStringLiteral("ANDROID_DEPENDENCIES.md");
// The workflow presets: the Android debug package, and a build and test run with this machine's Qt.
inline const QString ANDROID_PRESET = QStringLiteral("android-debug");
inline const QString HOST_PRESET = QStringLiteral("host");

QStringList mobile_cmakelists();
QStringList mobile_presets();
QStringList mobile_dependencies_note();

} // namespace app::packaging
