#!/usr/bin/env bash
# Records one stage of the walkthrough from its key script (route.py's output) in a work directory that
# holds a game directory (the programs and DATA), so that a later stage starts from what this one saved:
#   record.sh WORK_DIR SCRIPT OUT.rec [launcher]
# With "launcher" the run starts at the launcher, whose NEW GAME starts the game that plays the script; the
# game ends with the script's last frame (a quit) or by itself (the ending). State checkpoints every frame;
# the screen only at the end (BRASK_CHECK_SCREEN=0), so that a change of the walls' triangles that leaves
# positions and the collision map alone does not break the replay.
set -euo pipefail
work=$(cd "$1" && pwd)
script=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
out=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
program=${4:-brask}
frames=$(sed -n 's/^# frames: //p' "$script")
[ -n "$frames" ] || { echo "$script: no '# frames: N' line"; exit 2; }
played=$(mktemp)
trap 'rm -f "$played"' EXIT
{
  # The launcher: the logo and the title each skipped with Space after a while, the menu's selection down to
  # CREDITS and back, and NEW GAME picked with Enter; the game's keys follow its exec line.
  [ "$program" = launcher ] && printf '%s\n' "1500ms tap Space" "4000ms tap Space" "f20 down Down" "f21 up Down" \
    "f40 down Up" "f41 up Up" "f60 tap Enter" "f61 exec brask.exe NOSFX"
  grep -v '^#' "$script"
  echo "f$((frames + 15)) quit"
} > "$played"
cd "$work"
env -u BLASTER -u BRASK_WARP -u BRASK_SET -u BRASK_FRAMES -u BRASK_SCRIPT_PART -u BRASK_RECORD_APPEND \
  -u BRASK_EXEC BRASK_VIDEO=headless BRASK_SEED=7 BRASK_SCRIPT="$played" BRASK_CHECK=1 BRASK_CHECK_SCREEN=0 \
  BRASK_RECORD="$out" BRASK_DUMP="$work/out" "./$program" NOSFX
# What the walls' triangles decide is left out of the checkpoints (a value a recording does not name is not
# checked): the counts and order of faces, the vertex and triangle counts, the door corners, the texture
# and sprite buffers drawn from them, and the screen.
python3 - "$out" <<'PY'
import re, sys
skip = {"worldVertexCount", "worldTriangleCount", "doorVertexCount", "doorTriangleCount", "doorVertices",
        "faceCount", "faceOrder", "textureBuffer", "spriteBuffer"}
lines = []
for line in open(sys.argv[1]):
    head, _, rest = line.rstrip("\n").partition(" check ")
    if rest:
        kept = [v for v in rest.split(" ") if re.split("[=~]", v)[0] not in skip]
        if not kept:
            continue
        line = head + " check " + " ".join(kept) + "\n"
    elif re.match(r"^f[0-9.]+ screen ", line):
        continue
    lines.append(line)
open(sys.argv[1], "w").writelines(lines)
PY
