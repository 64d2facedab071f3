# Stands in for Qt for Android's toolchain file where no Android tools are installed (make
# mobile-check). It keeps this machine's compilers and Qt but gives the build the shape of an
# Android one: ANDROID set, the program built as the shared library that Android loads, and an
# `apk` target that runs androiddeployqt from QT_HOST_PATH over the deployment settings.
set(ANDROID ON)
set(ANDROID_ABI arm64-v8a)

# Qt names an Android program's library after its ABI.
function(qt6_android_apply_arch_suffix target)
  set_property(TARGET "${target}" PROPERTY SUFFIX "_${ANDROID_ABI}.so")
endfunction()

set(CMAKE_PROJECT_INCLUDE "${CMAKE_CURRENT_LIST_DIR}/apk_target.cmake")
