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
ctest --test-dir build-test --output-on-failure -j"$jobs"
if [ -x tests/fuzz/run_fuzz.sh ]; then
  tests/fuzz/run_fuzz.sh
fi
