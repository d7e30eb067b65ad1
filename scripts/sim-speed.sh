#!/usr/bin/env bash
# How many times faster than real time the simulator fights: for each size given (default 25 100 200 400),
# runs `thornvale-sim --units N --seed S` for seeds 1 to 3 as whole processes, one after the other, and
# prints the summed game time over the summed wall time. Uses the simulator of the given preset folder
# (default: release). Run it on a quiet machine; the best of --repeat R runs (default 5) is printed.
set -euo pipefail
preset="release"
repeat=5
sizes=()
while [[ $# -gt 0 ]]; do
    case "$1" in
        --preset) preset="$2"; shift 2 ;;
        --repeat) repeat="$2"; shift 2 ;;
        *) sizes+=("$1"); shift ;;
    esac
done
[[ ${#sizes[@]} -gt 0 ]] || sizes=(25 100 200 400)
root="$(cd "$(dirname "$0")/.." && pwd)"
sim="$root/build/$preset/apps/thornvale-sim"
[[ -x "$sim" ]] || { echo "no simulator at $sim: build the $preset preset first" >&2; exit 2; }
printf '%-14s %-16s %-16s %s\n' "units a side" "game time (s)" "best wall (s)" "x real time"
for units in "${sizes[@]}"; do
    game=0
    for seed in 1 2 3; do
        t="$("$sim" --units "$units" --seed "$seed" | sed -n 's/^game time: \([0-9.]*\) s$/\1/p')"
        game="$(awk -v a="$game" -v b="$t" 'BEGIN { print a + b }')"
    done
    best=""
    for ((r = 0; r < repeat; r++)); do
        start="$(date +%s.%N)"
        for seed in 1 2 3; do "$sim" --units "$units" --seed "$seed" >/dev/null; done
        end="$(date +%s.%N)"
        wall="$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')"
        if [[ -z "$best" ]] || awk -v a="$wall" -v b="$best" 'BEGIN { exit !(a < b) }'; then best="$wall"; fi
    done
    printf '%-14s %-16.2f %-16.3f %.0fx\n' "$units" "$game" "$best" "$(awk -v g="$game" -v w="$best" 'BEGIN { print g / w }')"
done
