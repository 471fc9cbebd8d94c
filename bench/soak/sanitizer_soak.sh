#!/usr/bin/env bash
# The soak under AddressSanitizer and UndefinedBehaviorSanitizer: a build of its own in build-asan/, then the
# walking and enemy soaks over every shipped part (seeded random play, FRAMES frames a part, default 24000)
# and long headless runs of brask itself with random keys, each of SECONDS virtual seconds. Prints the frames
# played, the time taken and the most memory any run held; any sanitizer report fails the run.
#   bench/soak/sanitizer_soak.sh [FRAMES [SECONDS]]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
frames=${1:-24000}
seconds=${2:-600}
out=$root/build-asan
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRASK_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$out" -j"$(nproc)" --target game_soak_test game_dir >/dev/null
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

start=$(date +%s)
BRASK_SOAK_FRAMES=$frames /usr/bin/time -f "soak: %e s, %M KB at most" "$out/tests/game/game_soak_test" \
  >"$out/soak.log" 2>&1 || { tail -n 40 "$out/soak.log"; exit 1; }
grep -E "^soak|enemy soak|at most" "$out/soak.log" || true

# brask itself: random keys for SECONDS of virtual time in every level, at 30 frames a second.
cd "$out/game"
for warp in 1,1 1,2 2,1 2,2 3,1 3,2; do
  script=$(mktemp)
  python3 - "$seconds" "$warp" >"$script" <<'PY'
import random, sys
seconds, warp = int(sys.argv[1]), sys.argv[2]
rnd = random.Random(warp)
keys = ["Up", "Up", "Up", "Left", "Right", "Comma", "Period", "Down", "RShift", "Space", "Ctrl", "1", "2", "3",
        "PgUp", "PgDn", "Home", "Tab", "F1", "F5", "F9"]
held = set()
for frame in range(2, seconds * 30, 3):
    k = rnd.choice(keys)
    if k in held:
        print(f"f{frame} up {k}"); held.discard(k)
    elif k in ("Tab", "F1", "F5", "F9"):
        print(f"f{frame} tap {k}")
    else:
        print(f"f{frame} down {k}"); held.add(k)
for k in held:
    print(f"f{seconds * 30} up {k}")
PY
  BRASK_VIDEO=headless BRASK_WARP=$warp BRASK_SCRIPT=$script BRASK_FRAMES=$((seconds * 30)) BRASK_SEED=7 \
    BRASK_SET="health=30000" BRASK_LIMIT_S=$((seconds * 3)) \
    /usr/bin/time -f "brask $warp: %e s, %M KB at most" ./brask NOSFX >"$out/brask.log" 2>&1 ||
    { tail -n 40 "$out/brask.log"; rm -f "$script"; exit 1; }
  tail -n 1 "$out/brask.log"
  rm -f "$script"
done
echo "sanitizer soak: $frames frames a part, brask ${seconds} s a level part, $(( $(date +%s) - start )) s in all, no report"
