#!/usr/bin/env bash
# Replays recordings (BRASK_RECORD) headless in a private copy of a game directory, as a test: each with the
# command line and settings its comment lines name, from the launcher when the recording goes on into the
# game (an exec line), else with brask. Several recordings replay one after the other in the same copy, as a
# player who quits and starts the game again: what the earlier ones saved (DATA\SAVES, DATA\TEMP) is there
# for the later ones to restore. Exit code 0 when all replay to their end, 3 when one differs (the line naming
# the frame and the values is printed), 2 for a refusal; the dumps of the last stay in DUMP_DIR when given.
#   replay_recording.sh GAME_DIR RECORDING [RECORDING ...] [--dump DUMP_DIR]
set -uo pipefail
game_dir=$(cd "$1" && pwd)
shift
[ -x "$game_dir/brask" ] && [ -d "$game_dir/DATA" ] || { echo "no game directory at $game_dir"; exit 77; }
recordings=()
dump_dir=
while [ $# -gt 0 ]; do
  case $1 in
    --dump) dump_dir=${2:?--dump needs a folder}; shift 2 ;;
    *) [ -f "$1" ] || { echo "$1: no such recording"; exit 2; }
       recordings+=("$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"); shift ;;
  esac
done
[ ${#recordings[@]} -gt 0 ] || { echo "no recording given"; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$game_dir/DATA" "$work/DATA"   # the runs write their sprite state, saves and screenshots here
for p in brask launcher; do [ -x "$game_dir/$p" ] && cp "$game_dir/$p" "$work/$p"; done
dumps=${dump_dir:-$work/dump}
mkdir -p "$dumps"
cd "$work"

for recording in "${recordings[@]}"; do
  program=brask
  grep -Eq '^f[0-9.]+ exec ' "$recording" && program=launcher
  # The recording's own settings: "# command line: ..." and "# NAME=value" in its first lines.
  tail=$(grep -m1 '^# command line: ' "$recording" | sed 's/^# command line: //')
  settings=()
  while IFS= read -r line; do settings+=("${line#\# }"); done < <(awk '/^#/ { print; next } { exit }' "$recording" | grep -E '^# (BLASTER|BRASK_WARP|BRASK_SET)=')
  # shellcheck disable=SC2086  # the command line is words, as DOS passes the tail
  env -u BRASK_SEED -u BLASTER -u BRASK_WARP -u BRASK_SET -u BRASK_RECORD -u BRASK_FRAMES -u BRASK_SCRIPT_PART \
    -u BRASK_RECORD_APPEND -u BRASK_EXEC "${settings[@]}" BRASK_VIDEO=headless BRASK_SCRIPT="$recording" \
    BRASK_DUMP="$dumps" BRASK_LIMIT_S="${BRASK_LIMIT_S:-3600}" "./$program" $tail
  status=$?
  [ $status -eq 0 ] || exit $status
  echo "$(basename "$recording"): replayed to its end with $program"
done
