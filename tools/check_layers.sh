#!/bin/sh
# Fails on an include that runs from a lower layer of the program to a higher one, or sideways
# between two rooms of one layer. Run from the repository root (CTest does).
# Each room is a path prefix and its layer; a file belongs to the longest prefix it starts with.
set -eu
cd "$(dirname "$0")/.."

rooms='core/ 0
cli/ 1
app/ 1
app/lock_events/ 1
app/packaging/ 2
ui/look/ 3
ui/kit/ 4
ui/widgets/ 5
ui/dialogs/ 6
ui/list/ 7
ui/login/ 8
ui/main_window/ 8
app/main_window_ahead. 9
app/session. 10
main.cpp 11'

# mobile/ builds on core alone; its own folders include each other freely.
files=$(find main.cpp core cli app ui mobile -name '*.cpp' -o -name '*.h' 2>/dev/null | grep -v '^mobile/build/' | sort)

for file in $files; do
    grep -o '^#include "[^"]*/[^"]*"' "$file" | sed 's/^#include "//; s/"$//' | while read -r target; do
        echo "$file $target"
    done
done | awk -v rooms="$rooms" '
    BEGIN {
        n = split(rooms, lines, "\n")
        for (i = 1; i <= n; i++) { split(lines[i], f, " "); prefix[i] = f[1]; layer[i] = f[2] }
    }
    function room(path,    i, best) {
        best = 0
        for (i = 1; i <= n; i++)
            if (index(path, prefix[i]) == 1 && (best == 0 || length(prefix[i]) > length(prefix[best]))) best = i
        return best
    }
    {
        file = $1; target = $2
        if (index(file, "mobile/") == 1) {
            if (index(target, "core/") != 1 && index(target, "phone/") != 1) {
                print file ": the mobile program includes " target " (it builds on core alone)"; bad++
            }
            next
        }
        from = room(file); to = room(target)
        if (from == 0 || to == 0 || from == to) next
        if (layer[to] >= layer[from]) {
            print file " (" prefix[from] ", layer " layer[from] ") includes " target " (" prefix[to] ", layer " layer[to] ")"; bad++
        }
    }
    END {
        if (bad) { print bad " include(s) run against the layers"; exit 1 }
        print "layers: every include runs downwards"
    }'
