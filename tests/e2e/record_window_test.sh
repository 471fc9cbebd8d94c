#!/usr/bin/env bash
# A session played in a real window under Xvfb, its keys sent by xdotool, recorded with BRASK_RECORD, then
# replayed headless and in the window: each replay must end with the same state.json and final.bmp, byte for
# byte, and the key let go inside the wireframe key's wait must be on a turn of that wait. Skipped (77)
# without Xvfb or xdotool.
set -euo pipefail
game_dir=$(cd "$1" && pwd)
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "no Xvfb or xdotool"; exit 77; }
[ -x "$game_dir/brask" ] && [ -d "$game_dir/DATA" ] || { echo "no game directory at $game_dir"; exit 77; }

work=$(mktemp -d)
xvfb=""
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cp -r "$game_dir/DATA" "$work/DATA"
cp "$game_dir/brask" "$work/brask"
cd "$work"

Xvfb -displayfd 3 -screen 0 1024x768x24 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"

env -u BRASK_SEED -u BRASK_SCRIPT -u BRASK_VIDEO BRASK_RECORD="$work/window.rec" BRASK_DUMP="$work/window" \
  timeout 60 ./brask NOSFX >"$work/window.out" 2>&1 &
game=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name . | head -1)
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 0.5
xdotool keydown Up; sleep 1.0; xdotool keyup Up
xdotool key f; sleep 0.3
xdotool keydown Left; sleep 0.5; xdotool keyup Left
xdotool key Tab; sleep 0.3
xdotool keydown w; sleep 0.3; xdotool keyup w; sleep 0.3
xdotool keydown Right; xdotool keydown Up; sleep 0.4; xdotool keyup Right; xdotool keyup Up; sleep 0.2
xdotool key Escape
wait "$game" || { echo "the game in the window failed:"; cat "$work/window.out"; exit 1; }
game=""

grep -q "in the window" window.rec || { echo "the recording does not say it was made in the window"; exit 1; }
grep -Eq '^f[0-9]+\.([2-9]|[1-9][0-9]+) up W$' window.rec ||
  { echo "W was not let go inside the wait for its release:"; grep ' W$' window.rec; exit 1; }
grep -q ' clock ' window.rec || { echo "no time of day in the recording"; exit 1; }

env -u BRASK_SEED BRASK_VIDEO=headless BRASK_SCRIPT="$work/window.rec" BRASK_DUMP="$work/replay" \
  timeout 60 ./brask NOSFX || { echo "the replay failed"; exit 1; }
cmp window/state.json replay/state.json
cmp window/final.bmp replay/final.bmp
# And in the window again, where the clock runs on its own: the recording still decides every step.
env -u BRASK_SEED -u BRASK_VIDEO BRASK_SCRIPT="$work/window.rec" BRASK_DUMP="$work/again" \
  timeout 60 ./brask NOSFX || { echo "the replay in the window failed"; exit 1; }
cmp window/state.json again/state.json
cmp window/final.bmp again/final.bmp
echo "the window's session ($(grep -c '^f[0-9.]* \(down\|up\) ' window.rec) key changes, $(grep -c ' clock ' window.rec) times of day) replayed headless and in the window to the same state and screen"
