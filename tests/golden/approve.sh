#!/bin/sh
# Re-approves the golden frames after an intended change of the picture: renders every view of
# golden_frames_test headless and writes it over tests/golden/<view>.bmp. With --diff it instead makes,
# for every view that failed last time, a picture of what moved (build/golden-diff/<view>.png, ImageMagick).
#   tests/golden/approve.sh [--diff] [build directory, default build]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
diff=0
if [ "${1:-}" = "--diff" ]; then diff=1; shift; fi
build=$(cd "${1:-$here/../../build}" && pwd)

if [ "$diff" = 1 ]; then
  mkdir -p "$build/golden-diff"
  for new in "$build"/golden-new/*.bmp; do
    [ -e "$new" ] || { echo "no new frames in $build/golden-new: run the golden test first"; exit 0; }
    name=$(basename "$new" .bmp)
    compare "$here/$name.bmp" "$new" "$build/golden-diff/$name.png" || true
    echo "$build/golden-diff/$name.png"
  done
  exit 0
fi

cmake --build "$build" --target golden_frames_test golden_launcher_test game_dir
BRASK_APPROVE_GOLDEN=1 "$build/tests/golden/golden_frames_test"
BRASK_APPROVE_GOLDEN=1 "$build/tests/golden/golden_launcher_test"
rm -rf "$build/golden-new" "$build/golden-diff"
echo "approved frames are in $here; look at them before committing"
