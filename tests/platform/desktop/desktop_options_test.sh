#!/usr/bin/env bash
# The host options of the game's programs: --help and --version exit 0 with their text, a bad option
# prints one line and the usage and exits 2; host options and a settings file leave the designed run as it
# was, byte for byte, and leave the design's own words alone. Arguments: the game directory, the programs.
set -u
fail=0
game=$(cd "$1" && pwd)
shift
check() {  # what, expected code, pattern, program, args...
  local what=$1 want=$2 pattern=$3 program=$4
  shift 4
  local out code
  out=$(BRASK_VIDEO=headless "$program" "$@" 2>&1)
  code=$?
  if [ "$code" -ne "$want" ] || ! grep -qE -- "$pattern" <<<"$out"; then
    echo "FAIL $(basename "$program") $what: exit $code, output:"
    echo "$out"
    fail=1
  fi
}
for program in "$@"; do
  name=$(basename "$program")
  check --help 0 "^Usage: $name \[OPTIONS\]" "$program" --help
  check --help 0 "--scale MODE" "$program" --help
  check --version 0 "^$name [0-9]+\.[0-9]+\.[0-9]+$" "$program" --version
  check "bad option" 2 "^$name: The following argument was not expected: --bogus$" "$program" --bogus NOSFX
  check "bad scale" 2 "^Usage: $name \[--help\]" "$program" --scale blurry
  check "missing value" 2 "^$name: --config" "$program" --config
  # A bad option is one line and the usage: two lines in all.
  lines=$(BRASK_VIDEO=headless "$program" --bogus 2>&1 | wc -l)
  [ "$lines" -eq 2 ] || { echo "FAIL $name: a bad option printed $lines lines"; fail=1; }
done

# The same run three ways: plainly; with host options and a settings file that changes everything the
# host has (window, scaling, volume, keys); with "-NOSFX", which is the design's word and not an option.
work=$(mktemp -d /tmp/brask_options.XXXXXX)
trap '[ -n "${BRASK_KEEP_RUNS:-}" ] || rm -rf "$work"' EXIT
cp -r "$game/DATA" "$work/DATA"
cat >"$work/changed.ini" <<'INI'
[window]
width = 1024
height = 768
fullscreen = on
scale = smooth
aspect = off
[sound]
volume = 30
[keys]
preset = wasd
Up = Down
INI
play() {  # dump folder, arguments...
  local dump=$1
  shift
  (cd "$work" && env BLASTER="A220 I5 D1" BRASK_VIDEO=headless BRASK_FRAMES=60 BRASK_SEED=1 \
     BRASK_DUMP="$work/$dump" BRASK_AUDIO="$work/$dump.wav" BRASK_SCRIPT="$work/script" "$1/brask" "${@:2}" \
     >"$work/$dump.log" 2>&1) || { echo "FAIL run $dump: $(tail -n 1 "$work/$dump.log")"; fail=1; }
}
printf 'f5 down Up\nf40 up Up\nf41 tap Right\n' >"$work/script"
play plain "$game"
play options "$game" --window --scale integer --config "$work/changed.ini"
for f in final.bmp state.json; do
  cmp -s "$work/plain/$f" "$work/options/$f" || { echo "FAIL settings changed $f"; fail=1; }
done
cmp -s "$work/plain.wav" "$work/options.wav" || { echo "FAIL settings changed the sound"; fail=1; }
grep -q '"commandLine": ""' "$work/options/state.json" || { echo "FAIL host options reached the game"; fail=1; }
play dashed "$game" -NOSFX
grep -q '"commandLine": "-NOSFX"' "$work/dashed/state.json" || { echo "FAIL -NOSFX is not the design's"; fail=1; }
play spaced "$game" " NOSFX "
grep -q '"soundOn": 0' "$work/spaced/state.json" || { echo "FAIL \" NOSFX \" did not turn the sound off"; fail=1; }
exit $fail
