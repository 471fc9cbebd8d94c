#!/usr/bin/env bash
# Turns the walkthrough's key script (route.py's output) into the recording the test replays:
#   record.sh GAME_DIR SCRIPT FRAMES OUT.rec
# State checkpoints every frame; the screen only at the end (BRASK_CHECK_SCREEN=0), so that a change of the
# walls' triangles that leaves positions and the collision map alone does not break the replay.
set -euo pipefail
game_dir=$(cd "$1" && pwd)
script=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
out=$(cd "$(dirname "$4")" && pwd)/$(basename "$4")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$game_dir/DATA" "$work/DATA"
cp "$game_dir/brask" "$work/brask"
cd "$work"
env -u BLASTER -u BRASK_WARP -u BRASK_SET BRASK_VIDEO=headless BRASK_SEED=7 BRASK_SCRIPT="$script" \
  BRASK_FRAMES="$3" BRASK_CHECK=1 BRASK_CHECK_SCREEN=0 BRASK_RECORD="$out" BRASK_DUMP="$work/out" ./brask NOSFX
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
