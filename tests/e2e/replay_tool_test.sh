#!/usr/bin/env bash
# replay_recording.sh, the tool the recorded walkthrough replays with: a run from the launcher into the game,
# recorded headless with sound and a level warp, replays through it; the same recording with a key moved
# fails with exit code 3 and the line naming the frame.
set -uo pipefail
game_dir=$(cd "$1" && pwd)
tool=$(dirname "$0")/replay_recording.sh
[ -x "$game_dir/launcher" ] && [ -d "$game_dir/DATA" ] || { echo "no game directory at $game_dir"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$game_dir/DATA" "$work/DATA"
cp "$game_dir/brask" "$game_dir/launcher" "$work/"
printf '%s\n' "0ms down Enter" "f1.1 exec brask.exe" "f3 down Up" "f30 up Up" "f31 down Left" "f40 up Left" \
  "f45 tap Esc" > "$work/script"
(cd "$work" && env -u BRASK_SEED BLASTER="A220 I5 D1" BRASK_WARP=1,2 BRASK_VIDEO=headless \
  BRASK_SCRIPT="$work/script" BRASK_RECORD="$work/run.rec" ./launcher) || { echo "the recording failed"; exit 1; }
grep -q '^# BRASK_WARP=1,2$' "$work/run.rec" || { echo "the recording does not name its warp"; exit 1; }
"$tool" "$game_dir" "$work/run.rec" || { echo "the recording did not replay"; exit 1; }
sed "s/^f40 up Left$/f35 up Left/" "$work/run.rec" > "$work/moved.rec"
out=$("$tool" "$game_dir" "$work/moved.rec" 2>&1)
status=$?
[ $status -eq 3 ] || { echo "a moved key replayed with exit code $status: $out"; exit 1; }
echo "$out" | grep -Eq '^replay: frame 36 differs from the recording: ' || { echo "unexpected: $out"; exit 1; }
echo "replayed, and the moved key was named: $(echo "$out" | tail -1 | cut -c1-100)..."
