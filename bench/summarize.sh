#!/bin/sh
# Runs every benchmark program in the folder given (out/bench) and prints one summary table:
# program, benchmark, wall time per iteration and any counters it reports (CPU %, memory, ratios).
# Each program's own report is kept beside it as <program>.csv.
set -u
dir=${1:?usage: summarize.sh BENCH_DIR}
status=0
printf '%-22s %-52s %14s  %s\n' program benchmark "time" counters
for program in "$dir"/bench_*; do
    [ -f "$program" ] && [ -x "$program" ] || continue
    name=$(basename "$program")
    if ! QT_QPA_PLATFORM=offscreen "$program" --benchmark_format=csv >"$dir/$name.csv" 2>"$dir/$name.log"; then
        echo "$name failed (see $dir/$name.log)"
        status=1
        continue
    fi
    awk -F, -v program="$name" '
        /^name,/ { for (i = 1; i <= NF; i++) column[i] = $i; header = 1; next }
        header && NF > 4 {
            gsub(/"/, "", $1)
            extra = ""
            for (i = 11; i <= NF; i++)
                if ($i != "") extra = extra sprintf("%s=%.4g ", column[i], $i)
            printf "%-22s %-52s %11.4g %s  %s\n", program, $1, $3, $5, extra
        }' "$dir/$name.csv"
done
exit $status
