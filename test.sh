#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors, runs every test through ctest,
# then the fuzz targets for a bounded time when clang is present.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
# shellcheck disable=SC2086
ensure_packages $BRASK_BUILD_PACKAGES $BRASK_TEST_PACKAGES

jobs=$(nproc)
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRASK_WERROR=ON >/dev/null
cmake --build build-test -j"$jobs"
log=build-test/ctest.log
status=0
ctest --test-dir build-test --output-on-failure -j"$jobs" 2>&1 | tee "$log" || status=$?
if [ "$status" -eq 0 ] && [ -x tests/fuzz/run_fuzz.sh ]; then
  tests/fuzz/run_fuzz.sh || status=$?
fi
# The summary once more, last, as one line.
summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1 || true)
if [ -n "$summary" ]; then
  failed=$(echo "$summary" | sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+)/\1/')
  total=$(echo "$summary" | sed -E 's/.* failed out of ([0-9]+)/\1/')
  echo "tests: $((total - failed)) passed, $failed failed"
fi
exit "$status"
