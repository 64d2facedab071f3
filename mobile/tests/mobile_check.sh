#!/bin/sh
# `QuillVane --apk` with the system package installer and the Android build faked, then the
# assembled mobile project built with this machine's Qt through its host preset and the mobile
# program's smoke test run offscreen. Usage: mobile_check.sh path/to/QuillVane
#
# The Android build runs for real through the android-debug workflow preset, but with the stand-ins
# of fake_android/ for Qt for Android's toolchain file and androiddeployqt, and this machine's
# OpenSSL and libargon2 laid out as the Android builds of them would be.
set -eu
program=$(realpath "$1")
mobile=$(cd "$(dirname "$0")/.." && pwd)
base=$(dirname "$mobile")
fakes=$(mktemp -d)
trap 'rm -rf "$fakes"' EXIT
start=$(date +%s)

# sudo and apt-get only record their calls.
mkdir -p "$fakes/bin"
for tool in sudo apt-get; do
  printf '#!/bin/sh\necho "%s $*" >> "%s/calls"\n' "$tool" "$fakes" > "$fakes/bin/$tool"
  chmod +x "$fakes/bin/$tool"
done
multiarch=$(gcc -print-multiarch)
deps="$fakes/android-deps"
mkdir -p "$deps/include" "$deps/lib" "$fakes/sdk" "$fakes/ndk"
ln -s /usr/include/openssl /usr/include/argon2.h "$deps/include/"
ln -s "/usr/lib/$multiarch/libcrypto.a" "/usr/lib/$multiarch/libargon2.so" "$deps/lib/"

rm -rf "$mobile/bin" "$mobile/build/android-debug" "$base/dist/QuillVane.apk"
PATH="$fakes/bin:$PATH" \
QT_ANDROID_KIT="$mobile/tests/fake_android/qt_android_kit" QT_HOST_PATH="$mobile/tests/fake_android/qt_host" \
ANDROID_SDK_ROOT="$fakes/sdk" ANDROID_NDK_ROOT="$fakes/ndk" QUILLVANE_ANDROID_DEPS="$deps" \
  "$program" --apk > "$fakes/apk.out" 2>&1 || { cat "$fakes/apk.out"; echo "mobile-check: --apk failed"; exit 1; }
grep -v '^\[[0-9]*/[0-9]*\] Building' "$fakes/apk.out"
for line in "ok: Synced core/vault.h" "ok: Synced core/password_generator.cpp" "ok: Synced core/CMakeLists.txt" \
            "ok: CMakePresets.json written" "ok: mobile/main.cpp ready from mobile_main.cpp" \
            "ok: APK -> $base/dist/QuillVane.apk"; do
  grep -qF "$line" "$fakes/apk.out" || { echo "mobile-check: --apk did not print \"$line\""; exit 1; }
done
grep -q "apt-get install -y -qq git" "$fakes/calls" || { echo "mobile-check: no system packages asked for"; exit 1; }
cmake -E tar tf "$base/dist/QuillVane.apk" | grep -qx "libs/arm64-v8a/libQuillVane_arm64-v8a.so" \
  || { echo "mobile-check: the package holds no program library"; exit 1; }
settings="$mobile/build/android-debug/android-QuillVane-deployment-settings.json"
for setting in '"android-package-name": "org.quillvane.quillvane"' '"android-min-sdk-version": "26"' \
               '"android-target-sdk-version": "34"' '"android-version-name": "1.0.0"'; do
  grep -qF "$setting" "$settings" || { echo "mobile-check: the package settings lack $setting"; exit 1; }
done

# Everything --apk and the builds write is ignored by git; the mobile program's sources are not.
if git -C "$base" rev-parse --is-inside-work-tree > /dev/null 2>&1; then
  untracked=$(git -C "$base" status --porcelain -- mobile dist | grep '^??' || true)
  [ -z "$untracked" ] || { echo "mobile-check: not ignored by git:"; echo "$untracked"; exit 1; }
fi

cd "$mobile"
cmake --workflow --preset host
echo "mobile-check: passed in $(( $(date +%s) - start )) s"
