#!/bin/sh
# `QuillVane --apk` with the system package installer and the Android build faked on PATH, then the
# assembled mobile project built with this machine's Qt through its host preset, and the mobile
# program's smoke test run offscreen. Usage: mobile_check.sh path/to/QuillVane
set -eu
program=$(realpath "$1")
mobile=$(cd "$(dirname "$0")/.." && pwd)
real_cmake=$(command -v cmake)
fakes=$(mktemp -d)
trap 'rm -rf "$fakes"' EXIT
start=$(date +%s)

# sudo and apt-get only record their calls. The fake cmake stands in for the Android build: it
# checks that the real cmake finds the android-debug workflow in the written presets, and builds
# nothing; every other use goes to the real cmake.
for tool in sudo apt-get; do
  printf '#!/bin/sh\necho "%s $*" >> "%s/calls"\n' "$tool" "$fakes" > "$fakes/$tool"
done
cat > "$fakes/cmake" <<FAKE
#!/bin/sh
if [ "\$1" = --workflow ] && [ "\$2" = --preset ]; then
  echo "cmake \$*" >> "$fakes/calls"
  "$real_cmake" --workflow --list-presets | grep -q "\"\$3\"" || { echo "no workflow preset \$3"; exit 1; }
  exit 0
fi
exec "$real_cmake" "\$@"
FAKE
chmod +x "$fakes/sudo" "$fakes/apt-get" "$fakes/cmake"

PATH="$fakes:$PATH" "$program" --apk > "$fakes/apk.out" || { cat "$fakes/apk.out"; echo "mobile-check: --apk failed"; exit 1; }
cat "$fakes/apk.out"
for line in "ok: Synced core/vault.h" "ok: Synced core/password_generator.cpp" "ok: Synced core/CMakeLists.txt" \
            "ok: CMakePresets.json written" "ok: mobile/main.cpp ready from mobile_main.cpp" \
            "ok: Build done"; do
  grep -qF "$line" "$fakes/apk.out" || { echo "mobile-check: --apk did not print \"$line\""; exit 1; }
done
grep -q "^cmake --workflow --preset android-debug" "$fakes/calls" || { echo "mobile-check: no Android build"; exit 1; }

cd "$mobile"
"$real_cmake" --workflow --preset host
echo "mobile-check: passed in $(( $(date +%s) - start )) s"
