#!/usr/bin/env bash
# Runs every seeded battle of tests/game/battle/seeded-battle-hashes.txt in the simulator of the given
# preset (default: release), or in the simulator the given file is, and compares its physics steps and
# event hash with the table. The dev tests check the smaller sizes too; this one also covers the largest,
# too slow for the sanitizer build. With --quiet only the battles that differ are printed (the
# profile-guided release build runs it so after linking the simulator). Exit status 0 when every battle
# matches.
set -euo pipefail
quiet=0
if [[ "${1:-}" == "--quiet" ]]; then quiet=1; shift; fi
preset="${1:-release}"
root="$(cd "$(dirname "$0")/.." && pwd)"
sim="$root/build/$preset/apps/thornvale-sim"
if [[ -f "$preset" ]]; then sim="$preset"; fi
table="$root/tests/game/battle/seeded-battle-hashes.txt"
[[ -x "$sim" ]] || { echo "no simulator at $sim: build the $preset preset first" >&2; exit 2; }
failed=0
while read -r units seed steps hash; do
    [[ -z "$units" || "$units" == \#* ]] && continue
    out="$("$sim" --units "$units" --seed "$seed")"
    got_steps="$(sed -n 's/^physics steps: //p' <<<"$out")"
    got_hash="$(sed -n 's/^event hash: //p' <<<"$out")"
    if [[ "$got_steps" == "$steps" && "$got_hash" == "$hash" ]]; then
        [[ "$quiet" == 1 ]] || echo "ok    $units a side, seed $seed: $steps steps, $hash"
    else
        echo "FAIL  $units a side, seed $seed: $got_steps steps, $got_hash (pinned: $steps steps, $hash)"
        failed=1
    fi
done <"$table"
exit "$failed"
