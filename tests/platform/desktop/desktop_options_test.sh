#!/usr/bin/env bash
# The host options of the game's programs: --help and --version exit 0 with their text, a bad option
# prints one line and the usage and exits 2. Arguments: the programs to check.
set -u
fail=0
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
exit $fail
