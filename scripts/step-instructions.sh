#!/usr/bin/env bash
# Instructions per battle step with the armies at their full size: runs the step bench under callgrind,
# collecting only inside `MeasuredStep`, and prints the collected total over its calls for each size
# given (default 100 200 400). By default the bench averaged over the battles of seeds 1 to 8
# (`BM_BattlePhysicsStepAtFullSizeAveraged`); `--one-seed` takes the single-seed one
# (`BM_BattlePhysicsStepAtFullSize`). Uses the bench of the given preset folder (default: prof, a release
# build with `-g -fno-omit-frame-pointer`). Slow: a few minutes a size.
set -euo pipefail
preset="prof"
bench_name="BM_BattlePhysicsStepAtFullSizeAveraged"
sizes=()
while [[ $# -gt 0 ]]; do
    case "$1" in
        --preset) preset="$2"; shift 2 ;;
        --one-seed) bench_name="BM_BattlePhysicsStepAtFullSize"; shift ;;
        *) sizes+=("$1"); shift ;;
    esac
done
[[ ${#sizes[@]} -gt 0 ]] || sizes=(100 200 400)
root="$(cd "$(dirname "$0")/.." && pwd)"
bench="$root/build/$preset/bench/thornvale_bench"
[[ -x "$bench" ]] || { echo "no bench at $bench: build thornvale_bench in the $preset folder first" >&2; exit 2; }
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
printf '%-14s %-14s %s\n' "units a side" "steps" "instructions a step"
previous=""
for units in "${sizes[@]}"; do
    valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect='*MeasuredStep*' "$bench" \
        --benchmark_filter="${bench_name}/${units}(/iterations:[0-9]+)?\$" --benchmark_min_time=6 >/dev/null 2>&1
    total="$(callgrind_annotate "$out" 2>/dev/null | sed -n 's/^ *\([0-9,]*\) .*PROGRAM TOTALS.*/\1/p' | tr -d ,)"
    # The calls of MeasuredStep: the "calls=" lines that follow each call to its function id.
    calls="$(awk '
        /^c?fn=\([0-9]+\) .*MeasuredStep/ { match($0, /\([0-9]+\)/); id = substr($0, RSTART, RLENGTH) }
        /^cfn=/ { split($1, f, "="); want = (id != "" && index(f[2], id) == 1) ; next }
        /^calls=/ && want { split($1, c, "="); sum += c[2]; want = 0 }
        END { print sum + 0 }' "$out")"
    [[ -n "$total" && -n "$calls" && "$calls" -gt 0 ]] || { echo "could not read the callgrind output for $units" >&2; exit 1; }
    per="$(( total / calls ))"
    ratio=""
    [[ -n "$previous" ]] && ratio="$(awk -v a="$per" -v b="$previous" 'BEGIN { printf "  (x%.2f)", a / b }')"
    printf '%-14s %-14s %s%s\n' "$units" "$calls" "$per" "$ratio"
    previous="$per"
done
