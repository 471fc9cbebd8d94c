#!/usr/bin/env bash
# Plays and records the walkthrough, stage by stage (stage1.py, stage2.py, ... in this folder): stage 1
# starts at the launcher's NEW GAME, every later stage starts the game again and restores what the stage
# before saved. The stages run in one work directory, as the replay does.
#   walkthrough.sh GAME_DIR route [FIRST]   # plays the routes from stage FIRST on (default 1), then records all
#   walkthrough.sh GAME_DIR record          # records all stages again from their key scripts
# Writes stageN_keys.txt (the keys route.py found) and stageN.rec (the recording the test replays) here.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
game_dir=$(cd "$1" && pwd)
mode=${2:-record}
first=${3:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$game_dir/DATA" "$game_dir/brask" "$game_dir/launcher" "$work/"
rm -rf "$work"/DATA/{TEMP,SAVES,SCREENS} && mkdir -p "$work"/DATA/{TEMP,SAVES,SCREENS}
n=0
for steps in "$here"/stage[0-9]*.py; do
  n=$((n + 1))
  stage=$(basename "$steps" .py)
  keys="$here/${stage}_keys.txt"
  start=()
  [ $n -gt 1 ] && { rm -rf "$work/start"; mkdir "$work/start"; cp -r "$work/DATA/TEMP" "$work/DATA/SAVES" "$work/start/"; start=("$work/start"); }
  if [ "$mode" = route ] && [ $n -ge "$first" ]; then
    echo "== $stage: playing the route" >&2
    python3 "$here/route.py" "$game_dir" "$steps" "$keys" "${start[@]}"
  fi
  program=brask
  [ $n -eq 1 ] && program=launcher
  echo "== $stage: recording" >&2
  "$here/record.sh" "$work" "$keys" "$here/$stage.rec" "$program"
done
