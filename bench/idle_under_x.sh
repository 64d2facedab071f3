#!/bin/sh
# The idle benchmark under a real X server: Xvfb with the xcb platform and openbox (a window
# manager is needed to minimise). Prints the figures with the X server's own share beside them.
#   sh bench/idle_under_x.sh out/bench
set -u
dir=${1:?usage: idle_under_x.sh BENCH_DIR}
display=:${QUILLVANE_BENCH_DISPLAY:-116}
Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
xserver=$!
trap 'kill $wm $xserver 2>/dev/null' EXIT
sleep 1
DISPLAY=$display openbox >/dev/null 2>&1 &
wm=$!
sleep 1
DISPLAY=$display QT_QPA_PLATFORM=xcb QUILLVANE_XSERVER_PID=$xserver "$dir/bench_idle_cpu" \
    --benchmark_out="$dir/bench_idle_cpu_xcb.json" --benchmark_out_format=json 2>&1 | grep -v '^\(Run\|--\|CPU\|Load\|  L\)'
