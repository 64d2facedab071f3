/*
 * Holds the texts of the mobile project's generated files and cuts them into lines for the
 * packaging code to write. The three texts belong to one build: the presets name the quillvane_apk
 * target that the CMake project defines, and read the environment variables that the dependencies
 * note tells the user to export. A renamed target, variable or preset must change in each text
 * that uses it, since nothing here checks them against each other.
 */
#include "app/packaging/mobile_project.h"

namespace app::packaging {

namespace {

// A text of a line break, `a`, a break, `b` and a final break splits into an empty entry, `a`, `b`
// and another empty entry; the outer two go and `a`, `b` stay. Blank lines inside the text are
// kept. Without the final break the last real line would be lost.
QStringList lines_of(const char* text) {
    QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    // The raw texts below start after their opening line break and end with one.
    lines.removeFirst();
    lines.removeLast();
    return lines;
}

} // namespace

// The descriptor is read ahead of project(), which takes its version from it; that version must
// have CMake's numeric form, such as 1.2.0. The name in file(STRINGS) must equal
// MOBILE_DESCRIPTOR. add_subdirectory(core) relies on the listfile that sync_core copies.
// setup_mobile doesn't write phone/ or tests/, so phone/ must already be in MOBILE, and tests/ too
// when QUILLVANE_MOBILE_TESTS is on.
QStringList mobile_cmakelists() {
    // The `text` delimiter is needed: a plain raw string would end at the bracket and quote after
    // `host builds`. The copy script is filled in two stages: file(CONFIGURE) replaces the @...@
    // names at configure time, while the [=[ ]=] brackets leave ${first} for when the script runs.
    // add_dependencies makes that happen after the apk target.
    return lines_of(R"text(
# The QuillVane mobile program over the core library. Written by `QuillVane --apk`.
cmake_minimum_required(VERSION 3.25)

# The settings of the build descriptor, as QV_<key> with the dots turned into underscores.
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/android-build.ini" descriptor REGEX "^[a-z_.]+ = ")
foreach(line IN LISTS descriptor)
  string(REGEX MATCH "^([a-z_.]+) = (.*)$" setting "${line}")
  string(REPLACE "." "_" key "${CMAKE_MATCH_1}")
  set(QV_${key} "${CMAKE_MATCH_2}")
endforeach()

project(QuillVaneMobile VERSION ${QV_version} LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_AUTOMOC ON)
if(NOT MSVC)
  add_compile_options(-Wall -Wextra -Wpedantic)
endif()
option(QUILLVANE_MOBILE_TESTS "Build the smoke test and the screenshot program (host builds)" OFF)

find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets)
add_subdirectory(core)

file(GLOB PHONE_SOURCES CONFIGURE_DEPENDS phone/*.cpp phone/*.h)
add_library(quillvane_phone STATIC ${PHONE_SOURCES})
target_include_directories(quillvane_phone PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quillvane_phone PUBLIC quillvane_core Qt6::Gui Qt6::Widgets)

qt_add_executable(QuillVane main.cpp)
target_link_libraries(QuillVane PRIVATE quillvane_phone)
# Qt releases that do not know a property leave it unused.
set_target_properties(QuillVane PROPERTIES
  QT_ANDROID_PACKAGE_NAME "${QV_package_domain}.${QV_package_name}"
  QT_ANDROID_VERSION_NAME "${QV_version}"
  QT_ANDROID_MIN_SDK_VERSION "${QV_android_minapi}"
  QT_ANDROID_TARGET_SDK_VERSION "${QV_android_api}")

if(ANDROID)
  # Qt's `apk` target leaves the package deep in the build folder; quillvane_apk hands it over
  # in bin/ under the name the README gives.
  set(apk "${CMAKE_CURRENT_SOURCE_DIR}/bin/QuillVane-${QV_version}-${QV_android_arch}-debug.apk")
  file(CONFIGURE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/copy_apk.cmake" CONTENT [=[
file(GLOB_RECURSE built LIST_DIRECTORIES false "@CMAKE_CURRENT_BINARY_DIR@/*.apk")
list(FILTER built INCLUDE REGEX "debug")
if(NOT built)
  message(FATAL_ERROR "No debug package under @CMAKE_CURRENT_BINARY_DIR@")
endif()
list(SORT built)
list(GET built 0 first)
file(COPY_FILE "${first}" "@apk@")
]=] @ONLY)
  add_custom_target(quillvane_apk ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_CURRENT_SOURCE_DIR}/bin"
    COMMAND ${CMAKE_COMMAND} -P "${CMAKE_CURRENT_BINARY_DIR}/copy_apk.cmake"
    COMMENT "Package -> ${apk}")
  add_dependencies(quillvane_apk apk)
endif()

if(QUILLVANE_MOBILE_TESTS)
  enable_testing()
  add_subdirectory(tests)
endif()
)text");
}

// The workflow name must equal ANDROID_PRESET, which mobile_debug_command passes to CMake. Version
// 6 is the first preset format with workflows. A workflow must start with a configure step, and
// its later steps must use that same configure preset.
QStringList mobile_presets() {
    // An unset variable in $env{} expands to nothing: without QT_ANDROID_KIT the toolchain file
    // would be /lib/cmake/Qt6/qt.toolchain.cmake. The host preset reads none of these variables,
    // and its tests use Qt's offscreen platform, so they need no display.
    return lines_of(R"text(
{
  "version": 6,
  "configurePresets": [
    {
      "name": "android-debug",
      "displayName": "Android debug package (Qt for Android, arm64-v8a)",
      "generator": "Ninja",
      "binaryDir": "${sourceDir}/build/android-debug",
      "toolchainFile": "$env{QT_ANDROID_KIT}/lib/cmake/Qt6/qt.toolchain.cmake",
      "cacheVariables": {
        "CMAKE_BUILD_TYPE": "Debug",
        "QT_HOST_PATH": "$env{QT_HOST_PATH}",
        "ANDROID_SDK_ROOT": "$env{ANDROID_SDK_ROOT}",
        "ANDROID_NDK_ROOT": "$env{ANDROID_NDK_ROOT}",
        "CMAKE_FIND_ROOT_PATH": "$env{QUILLVANE_ANDROID_DEPS}",
        "CMAKE_PREFIX_PATH": "$env{QUILLVANE_ANDROID_DEPS}",
        "OPENSSL_ROOT_DIR": "$env{QUILLVANE_ANDROID_DEPS}",
        "OPENSSL_USE_STATIC_LIBS": "ON"
      }
    },
    {
      "name": "host",
      "displayName": "This machine's Qt: the program, its smoke test and screenshots",
      "generator": "Ninja",
      "binaryDir": "${sourceDir}/build/host",
      "cacheVariables": {
        "CMAKE_BUILD_TYPE": "Debug",
        "QUILLVANE_MOBILE_TESTS": "ON"
      }
    }
  ],
  "buildPresets": [
    { "name": "android-debug", "configurePreset": "android-debug", "targets": ["quillvane_apk"] },
    { "name": "host", "configurePreset": "host" }
  ],
  "testPresets": [
    {
      "name": "host",
      "configurePreset": "host",
      "output": { "outputOnFailure": true },
      "environment": { "QT_QPA_PLATFORM": "offscreen" }
    }
  ],
  "workflowPresets": [
    {
      "name": "android-debug",
      "steps": [
        { "type": "configure", "name": "android-debug" },
        { "type": "build", "name": "android-debug" }
      ]
    },
    {
      "name": "host",
      "steps": [
        { "type": "configure", "name": "host" },
        { "type": "build", "name": "host" },
        { "type": "test", "name": "host" }
      ]
    }
  ]
}
)text");
}

// API level 26, arm64-v8a and NDK 25b are repeated here from mobile_descriptor. A change there has
// to be carried over by hand, for instance into -D__ANDROID_API__=26 and the android26 compiler
// name.
QStringList mobile_dependencies_note() {
    return lines_of(R"text(
# Libraries for the Android build

The core needs OpenSSL 3 (libcrypto), libargon2 and the nlohmann-json header, built for
Android arm64-v8a at API level 26. They are not part of this project: build them once with the
Android NDK and install all three into one folder, then point the `android-debug` preset at it.

```
export ANDROID_NDK_ROOT=/path/to/android-ndk-r25b
export ANDROID_SDK_ROOT=/path/to/android-sdk
export QT_ANDROID_KIT=/path/to/Qt/6.x/android_arm64_v8a
export QT_HOST_PATH=/path/to/Qt/6.x/gcc_64
export QUILLVANE_ANDROID_DEPS=$HOME/android-deps/arm64-v8a
PATH=$ANDROID_NDK_ROOT/toolchains/llvm/prebuilt/linux-x86_64/bin:$PATH
```

OpenSSL 3, from its release tarball (https://www.openssl.org/source/), static:

```
./Configure android-arm64 -D__ANDROID_API__=26 no-shared no-tests -fPIC --prefix=$QUILLVANE_ANDROID_DEPS
make -j && make install_sw
```

libargon2, from its source (https://github.com/P-H-C/phc-winner-argon2), static:

```
make CC=aarch64-linux-android26-clang AR=llvm-ar OPTTARGET=generic \
     CFLAGS="-std=c89 -O3 -fPIC -pthread -Iinclude -Isrc" libargon2.a
mkdir -p $QUILLVANE_ANDROID_DEPS/lib $QUILLVANE_ANDROID_DEPS/include
cp libargon2.a $QUILLVANE_ANDROID_DEPS/lib/ && cp include/argon2.h $QUILLVANE_ANDROID_DEPS/include/
```

nlohmann-json, from its source (https://github.com/nlohmann/json), headers only:

```
cmake -S . -B build -DJSON_BuildTests=OFF -DCMAKE_INSTALL_PREFIX=$QUILLVANE_ANDROID_DEPS
cmake --install build
```

On Android the program is a shared library, so both static libraries must be built with
`-fPIC`, as above; they are linked into the program, and nothing more is packed into the APK.
`cmake --workflow --preset android-debug` then finds them through `QUILLVANE_ANDROID_DEPS`.
)text");
}

} // namespace app::packaging
