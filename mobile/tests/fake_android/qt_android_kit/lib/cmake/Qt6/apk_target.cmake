# After project(): once the top folder is read, every Android program of it gets its deployment
# settings and a part in the global `apk` target, as with Qt for Android.
function(_fake_android_add_apk_targets)
  add_custom_target(apk)
  get_directory_property(targets DIRECTORY "${CMAKE_SOURCE_DIR}" BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(android_program "${target}" _qt_is_android_executable)
    if(NOT android_program)
      continue()
    endif()
    set(settings "${CMAKE_BINARY_DIR}/android-${target}-deployment-settings.json")
    file(GENERATE OUTPUT "${settings}" CONTENT "{
   \"application-binary\": \"$<TARGET_FILE:${target}>\",
   \"architectures\": { \"${ANDROID_ABI}\": \"aarch64-linux-android\" },
   \"android-min-sdk-version\": \"$<TARGET_PROPERTY:${target},QT_ANDROID_MIN_SDK_VERSION>\",
   \"android-target-sdk-version\": \"$<TARGET_PROPERTY:${target},QT_ANDROID_TARGET_SDK_VERSION>\",
   \"android-package-name\": \"$<TARGET_PROPERTY:${target},QT_ANDROID_PACKAGE_NAME>\",
   \"android-version-name\": \"$<TARGET_PROPERTY:${target},QT_ANDROID_VERSION_NAME>\"
}
")
    set(output "${CMAKE_BINARY_DIR}/android-build-${target}")
    add_custom_target(${target}_make_apk
      COMMAND "${QT_HOST_PATH}/bin/androiddeployqt" --input "${settings}" --output "${output}"
              --apk "${output}/build/outputs/apk/debug/android-build-${target}-debug.apk"
      DEPENDS ${target} VERBATIM)
    add_dependencies(apk ${target}_make_apk)
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL _fake_android_add_apk_targets)
