#!/bin/sh
# Runs every benchmark program in the folder given (out/bench) and prints one summary table:
# program, benchmark, wall time per iteration and any counters it reports (CPU %, memory, ratios).
# Each program's own console report is kept beside it as <program>.log, its figures as <program>.json.
set -u
dir=${1:?usage: summarize.sh BENCH_DIR}
status=0
printf '%-20s %-50s %14s  %s\n' program benchmark "time" counters
for program in "$dir"/bench_*; do
    [ -f "$program" ] && [ -x "$program" ] || continue
    name=$(basename "$program")
    if ! QT_QPA_PLATFORM=offscreen "$program" --benchmark_out="$dir/$name.json" --benchmark_out_format=json \
        >"$dir/$name.log" 2>&1; then
        echo "$name failed (see $dir/$name.log)"
        status=1
        continue
    fi
    # Google Benchmark writes one member a line; a benchmark's object ends with "}".
    awk -v program="$name" '
        function value(line) { sub(/^[^:]*: */, "", line); sub(/,$/, "", line); gsub(/"/, "", line); return line }
        /"benchmarks": \[/ { inside = 1; next }
        !inside { next }
        /^ *\{/ { bench = ""; time = ""; unit = ""; extra = ""; next }
        /"name":/ { bench = value($0); next }
        /"real_time":/ { time = value($0); next }
        /"time_unit":/ { unit = value($0); next }
        /"(family_index|per_family_instance_index|repetitions|repetition_index|threads|iterations|cpu_time)":/ { next }
        /^ *"[A-Za-z_0-9]+": -?[0-9.e+-]+,?$/ { key = $1; gsub(/[":]/, "", key); extra = extra sprintf("%s=%.4g ", key, value($0)); next }
        /^ *\}/ { if (bench != "") printf "%-20s %-50s %11.4g %-2s  %s\n", program, bench, time, unit, extra; bench = "" }
    ' "$dir/$name.json"
done
exit $status
