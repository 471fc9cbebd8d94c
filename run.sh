#!/usr/bin/env bash
# Installs what is missing, builds a release, prepares the game directory build/game/ (the programs beside
# their DATA tree) and starts the game there. Arguments go to the program (for example NOSFX).
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
# shellcheck disable=SC2086
ensure_packages $BRASK_BUILD_PACKAGES

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBRASK_TESTS=OFF -DBRASK_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)" --target game_dir
cd build/game
# A DOS machine's start-up file would have set this; without it there is no sound card.
export BLASTER="${BLASTER:-A220 I5 D1}"
if [ -x ./launcher ]; then
  exec ./launcher "$@"
fi
exec ./brask "$@"
