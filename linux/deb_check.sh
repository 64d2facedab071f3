#!/bin/sh
# Installs the Debian package that `make deb` left in OUT on this machine (as root), checks what
# it installed, runs lintian on it, removes it and checks that nothing of it is left.
#   sh linux/deb_check.sh [OUT]
set -eu
out=${1:-out}
id=io.github.quillvane.QuillVane
deb=$(ls -t "$out"/quillvane_*.deb | head -n 1)
deb=$(realpath "$deb")
work=$(mktemp -d)
installed=no
# A check that fails leaves no package behind either.
cleanup() {
    [ "$installed" = no ] || DEBIAN_FRONTEND=noninteractive apt-get remove -y -q quillvane >/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "deb-check: $*" >&2
    exit 1
}

# Someone's own installation is not ours to replace and remove.
if dpkg-query -W -f='${Status}' quillvane 2>/dev/null | grep -q 'install ok installed'; then
    fail "the package quillvane is installed already; remove it first"
fi

echo "== $deb"
dpkg-deb --field "$deb" Package Version Depends Recommends
depends=$(dpkg-deb --field "$deb" Depends)
for library in libqt6core6 libqt6gui6 libqt6widgets6 libssl3 libargon2-1 qt6-qpa-plugins; do
    echo "$depends" | grep -q "$library" || fail "Depends does not name $library"
done

echo "== apt-get install"
installed=yes
DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$deb"
dpkg-query -L quillvane >"$work/files"

echo "== the installed programs"
version=$(/usr/bin/QuillVane --version | head -n 1)
echo "$version"
[ "$version" = "QuillVane $(dpkg-deb --field "$deb" Version)" ] || fail "QuillVane --version said: $version"
if [ -e /usr/bin/quillvane-cli ]; then
    /usr/bin/quillvane-cli --version || fail "quillvane-cli --version failed"
fi
/usr/bin/QuillVane --help | grep -q -- '--build' || fail "QuillVane --help does not name --build"
# The window stays up on the offscreen platform and reads its style sheet from /usr/share.
HOME="$work" XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=offscreen timeout 2 \
    strace -f -qq -e trace=openat -o "$work/trace" /usr/bin/QuillVane && status=0 || status=$?
[ "$status" -eq 124 ] || fail "the installed window ended at once (status $status)"
grep -q /usr/share/quillvane/ui/styles.qss "$work/trace" || fail "the installed window did not read its style sheet"

echo "== desktop entry"
entry=/usr/share/applications/$id.desktop
desktop-file-validate "$entry"
grep -qx "Icon=$id" "$entry" || fail "the desktop entry names another icon"
grep -qx "StartupWMClass=QuillVane" "$entry" || fail "the desktop entry has no StartupWMClass"

echo "== AppStream metainfo"
appstreamcli validate --no-net --pedantic "/usr/share/metainfo/$id.metainfo.xml"

echo "== manual pages"
for page in QuillVane quillvane-cli; do
    [ "$page" = QuillVane ] || [ -e "/usr/bin/$page" ] || continue
    file=/usr/share/man/man1/$page.1.gz
    [ -f "$file" ] || fail "no manual page $file"
    mandoc -T lint "$file"
    echo "$page.1: no complaints"
done

echo "== icons"
theme=/usr/share/icons/hicolor
for size in 16 22 24 32 48 64 128 256; do
    icon=$theme/${size}x${size}/apps/$id.png
    [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "$icon is not ${size}x${size}"
done
# The SVG, drawn by librsvg as desktops draw it, must look like the PNG drawn from the same source.
svg=$theme/scalable/apps/$id.svg
rsvg-convert -w 256 -h 256 "$svg" -o "$work/svg.png"
difference=$(compare -metric RMSE "$theme/256x256/apps/$id.png" "$work/svg.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
echo "SVG against the 256 px PNG: RMSE $difference"
awk -v d="$difference" 'BEGIN { exit !(d < 0.02) }' || fail "the SVG differs from the PNG icon"

echo "== lintian"
# Reported, not enforced: the README says why each remaining tag stands. Lintian is not meant to
# run as root; as root it runs as nobody, on a copy nobody can read.
if [ "$(id -u)" = 0 ] && command -v runuser >/dev/null; then
    chmod 755 "$work"
    cp "$deb" "$work/lint.deb"
    chmod 644 "$work/lint.deb"
    (cd /tmp && runuser -u nobody -- env TMPDIR=/tmp lintian --info --display-level '>=pedantic' "$work/lint.deb") || true
else
    lintian --info --display-level '>=pedantic' "$deb" || true
fi

echo "== apt-get remove"
DEBIAN_FRONTEND=noninteractive apt-get remove -y -q quillvane
installed=no
while read -r path; do
    [ -d "$path" ] && continue
    [ ! -e "$path" ] || fail "$path is still there after the removal"
done <"$work/files"
echo "deb-check: passed"
