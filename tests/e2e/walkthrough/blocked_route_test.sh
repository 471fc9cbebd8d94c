#!/usr/bin/env bash
# The walkthrough fails where the route is blocked: one floor cell of a shipped map on the way turned into
# wall, the maps rebuilt into a copy of the game directory, and the replay must stop with exit code 3 and
# name the first frame that differs.
#   blocked_route_test.sh GAME_DIR LEVEL_TOOL RECORDING
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
game_dir=$(cd "$1" && pwd)
tool=$2
recording=$3
[ -x "$game_dir/brask" ] && [ -x "$tool" ] || { echo "no game directory or level tool"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/game" "$work/levels"
cp -r "$game_dir/DATA" "$game_dir/brask" "$game_dir/launcher" "$work/game/"
cp "$here/../../../content/levels/"*.txt "$work/levels/"
# Level 1, part 1, row 5 of the grid, column 11: the floor of the hall just past the first door.
awk 'BEGIN { m = 0 } m && ++r == 5 { $0 = substr($0, 1, 10) "#" substr($0, 12) } /^map$/ { m = 1 } { print }' \
  "$here/../../../content/levels/level1_1.txt" > "$work/levels/level1_1.txt"
diff -q "$here/../../../content/levels/level1_1.txt" "$work/levels/level1_1.txt" >/dev/null && { echo "the map was not changed"; exit 1; }
"$tool" build "$work/levels" "$work/game/DATA" >/dev/null || { echo "the changed map did not build"; exit 1; }
# The level map's own hash names the change at frame 1 already:
out=$("$here/../replay_recording.sh" "$work/game" "$recording" 2>&1)
status=$?
echo "$out"
[ $status -eq 3 ] && grep -Eq '^replay: frame 1 differs from the recording: levelMap ' <<<"$out" ||
  { echo "the replay on the changed map ended with $status, not 3 at frame 1"; exit 1; }
# Without that value checked, the player's own way names the frame where he runs into the new wall.
sed -E 's/ levelMap~[0-9a-f]+//' "$recording" > "$work/no_map_check.rec"
out=$("$here/../replay_recording.sh" "$work/game" "$work/no_map_check.rec" 2>&1)
status=$?
echo "$out"
[ $status -eq 3 ] || { echo "the replay on the blocked map ended with $status, not 3"; exit 1; }
grep -Eq '^replay: frame [0-9]+ differs from the recording: .*camera(X|Z) ' <<<"$out" ||
  { echo "no differing frame with the player's place named"; exit 1; }
