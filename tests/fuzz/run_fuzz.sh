#!/usr/bin/env bash
# Builds a libFuzzer target for each media reader (BSAVE, BMP, PCX, WAV, FLI) and for the settings file
# with clang, AddressSanitizer and UndefinedBehaviorSanitizer in build-fuzz/, runs each for a bounded time (about a minute in all) from
# a seed corpus made by our writers, and fails on any finding. Skips with a message when clang is missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${BRASK_FUZZ_DIR:-$root/build-fuzz}
seconds=${BRASK_FUZZ_SECONDS:-12}

cxx=""
for c in clang++ clang++-14; do
  if command -v "$c" >/dev/null 2>&1; then cxx=$c; break; fi
done
if [ -z "$cxx" ]; then
  echo "run_fuzz.sh: clang++ not found, the fuzz targets are skipped"
  exit 0
fi
mkdir -p "$out/obj" "$out/findings"
probe="$out/probe.cpp"
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' >"$probe"
if ! "$cxx" -fsanitize=fuzzer "$probe" -o "$out/probe" 2>/dev/null; then
  echo "run_fuzz.sh: $cxx cannot link libFuzzer (libclang-rt-14-dev missing?), the fuzz targets are skipped"
  exit 0
fi

flags=(-std=c++20 -O1 -g -I"$root/src" -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=all)
codecs=(media/bsave.cpp media/bmp.cpp media/pcx.cpp media/picture_decode.cpp media/wav.cpp media/fli_decode.cpp
        media/fli_encoder.cpp platform/riff_wav.cpp)
objects=()
for src in "${codecs[@]}"; do
  obj="$out/obj/$(basename "${src%.cpp}").o"
  "$cxx" "${flags[@]}" -fsanitize=fuzzer-no-link -c "$root/src/$src" -o "$obj"
  objects+=("$obj")
done
"$cxx" "${flags[@]}" "$root/tests/fuzz/make_seeds.cpp" "${objects[@]}" -o "$out/make_seeds"
rm -rf "$out/seeds"
"$out/make_seeds" "$out/seeds"

status=0
for reader in bsave bmp pcx wav fli; do
  "$cxx" "${flags[@]}" -fsanitize=fuzzer "$root/tests/fuzz/fuzz_$reader.cpp" "${objects[@]}" -o "$out/fuzz_$reader"
  mkdir -p "$out/corpus/$reader"
  echo "run_fuzz.sh: $reader for ${seconds}s"
  if ! "$out/fuzz_$reader" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 -print_final_stats=1 \
      -artifact_prefix="$out/findings/$reader-" "$out/corpus/$reader" "$out/seeds/$reader" \
      >"$out/$reader.log" 2>&1; then
    echo "run_fuzz.sh: $reader FOUND A FAULT (see $out/$reader.log and $out/findings/)"
    tail -n 30 "$out/$reader.log"
    status=1
  else
    grep -E "stat::number_of_executed_units" "$out/$reader.log" | sed "s/^/run_fuzz.sh: $reader /" || true
  fi
done

# The settings file: our reader over inih, with SDL's key names.
settings_sources=(platform/settings.cpp platform/host_dirs.cpp platform/machine_keys.cpp platform/harness_script.cpp)
if pkg-config --exists sdl2 inih; then
  settings_objects=()
  for src in "${settings_sources[@]}"; do
    obj="$out/obj/$(basename "${src%.cpp}").o"
    # shellcheck disable=SC2046
    "$cxx" "${flags[@]}" $(pkg-config --cflags sdl2 inih) -fsanitize=fuzzer-no-link -c "$root/src/$src" -o "$obj"
    settings_objects+=("$obj")
  done
  # shellcheck disable=SC2046
  "$cxx" "${flags[@]}" -fsanitize=fuzzer "$root/tests/fuzz/fuzz_settings.cpp" "${settings_objects[@]}" \
    $(pkg-config --libs sdl2 inih) -o "$out/fuzz_settings"
  mkdir -p "$out/corpus/settings" "$out/seeds/settings"
  printf '[window]\nwidth = 640\nscale = smooth\n[keys]\npreset = wasd\nW = Up\n[pad]\na = Ctrl\n' \
    >"$out/seeds/settings/edited.ini"
  echo "run_fuzz.sh: settings for ${seconds}s"
  if ! "$out/fuzz_settings" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 -print_final_stats=1 \
      -artifact_prefix="$out/findings/settings-" "$out/corpus/settings" "$out/seeds/settings" \
      >"$out/settings.log" 2>&1; then
    echo "run_fuzz.sh: settings FOUND A FAULT (see $out/settings.log and $out/findings/)"
    tail -n 30 "$out/settings.log"
    status=1
  else
    grep -E "stat::number_of_executed_units" "$out/settings.log" | sed "s/^/run_fuzz.sh: settings /" || true
  fi
fi
exit $status
