#!/bin/bash
# The cost of one frame of given views, counted rather than timed: the machine's speed moves from hour to hour,
# the counts do not. For each view, render_levels_bench draws it 10 and 50 times under callgrind (with its
# cache and branch simulation); the difference over 40 frames gives, per frame, the instructions, the
# mispredicted branches, the first-level cache misses and callgrind's cycle estimate (instructions + 10 per
# mispredict + 10 per first-level miss + 100 per last-level miss).
#
#   bench/render/frame_cost.sh BUILD_DIR [GAME_DIR] [VIEW...]     VIEW: "LEVEL PART X Z HEADING"
#
# Without views, the busiest view of every shipped part as render_levels_bench found them.
set -euo pipefail

build=${1:?usage: frame_cost.sh BUILD_DIR [GAME_DIR] [VIEW...]}
game=${2:-$build/game}
shift $(( $# >= 2 ? 2 : 1 ))
bench=$(realpath "$build/bench/render/render_levels_bench")
[ -x "$bench" ] || { echo "frame_cost.sh: $bench: not built" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "frame_cost.sh: valgrind is not installed" >&2; exit 1; }
command -v callgrind_annotate >/dev/null || { echo "frame_cost.sh: callgrind_annotate is not installed" >&2; exit 1; }

if [ $# -eq 0 ]; then
  set -- "1 1 383 1975 90" "1 2 483 275 90" "2 1 1308 1175 225" "2 2 3108 2150 225" "3 1 3683 2075 45" \
    "3 2 1683 450 90"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The program's totals of one callgrind output, as "event=count" lines.
totals() {
  callgrind_annotate --threshold=100 "$1" | awk '
    /^Events shown:/ { n = split(substr($0, index($0, ":") + 1), ev, " ") }
    /PROGRAM TOTALS/ {
      k = 0
      for (i = 1; i <= NF && k < n; i++) {
        v = $i; gsub(",", "", v)
        if (v ~ /^[0-9]+$/) { k++; print ev[k] "=" v }
      }
    }'
}

echo "view (level part x z heading): per frame instructions, mispredicted branches, L1 misses, estimated cycles"
for view in "$@"; do
  for frames in 10 50; do
    (cd "$game" && valgrind --tool=callgrind --cache-sim=yes --branch-sim=yes \
      --callgrind-out-file="$work/$frames.out" "$bench" $view "$frames" >/dev/null 2>&1)
    totals "$work/$frames.out" >"$work/$frames.txt"
  done
  awk -F= -v view="$view" '
    FNR == NR { a[$1] = $2; next }
    { d[$1] = ($2 - a[$1]) / 40 }
    END {
      bm = d["Bcm"] + d["Bim"]; l1 = d["I1mr"] + d["D1mr"] + d["D1mw"]; ll = d["ILmr"] + d["DLmr"] + d["DLmw"]
      printf "%-20s %9.0f %7.0f %7.0f %9.0f\n", view, d["Ir"], bm, l1, d["Ir"] + 10 * bm + 10 * l1 + 100 * ll
    }' "$work/10.txt" "$work/50.txt"
done
