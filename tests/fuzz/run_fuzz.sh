#!/usr/bin/env bash
# Builds a libFuzzer target for each reader of outside input (the media files BSAVE, BMP, PCX, WAV, FLI; the
# level files' text fields; the level compiler's part maps; the harness's key scripts; the settings file)
# with clang, AddressSanitizer and UndefinedBehaviorSanitizer in build-fuzz/, runs each for a share of one
# bounded time (about a minute in all) from a seed corpus made by our writers, and fails on any finding.
# Skips with a message when clang is missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${BRASK_FUZZ_DIR:-$root/build-fuzz}
readers=(bsave bmp pcx wav fli bsave_data media_tool fields part script)
total=${BRASK_FUZZ_TOTAL_SECONDS:-60}
seconds=${BRASK_FUZZ_SECONDS:-$(( total / ${#readers[@]} > 0 ? total / ${#readers[@]} : 1 ))}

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

flags=(-std=c++20 -O1 -g -I"$root/src" -I"$root" -fno-omit-frame-pointer -fsanitize=address,undefined
       -fno-sanitize-recover=all)
# Objects of our sources (paths from the root) into the array named first, compiled side by side.
objects() {
  local -n list=$1
  shift
  local src obj pids=()
  list=()
  for src in "$@"; do
    obj="$out/obj/$(echo "${src%.cpp}" | tr / _).o"
    "$cxx" "${flags[@]}" -fsanitize=fuzzer-no-link -c "$root/$src" -o "$obj" &
    pids+=($!)
    list+=("$obj")
  done
  for pid in "${pids[@]}"; do wait "$pid"; done
}
objects media src/media/bsave.cpp src/media/bmp.cpp src/media/pcx.cpp src/media/picture_decode.cpp \
  src/media/wav.cpp src/media/fli_decode.cpp src/media/fli_encoder.cpp src/platform/riff_wav.cpp
objects fields src/platform/dos_file.cpp src/platform/fatal.cpp src/platform/data_paths.cpp src/platform/host_dirs.cpp src/world/level_files.cpp
objects compiler tools/levels/level_compiler.cpp tools/levels/level_geometry.cpp tools/levels/level_legend.cpp \
  tools/levels/part_builder.cpp tools/levels/part_checks.cpp tools/levels/part_parser.cpp tools/levels/part_starts.cpp
objects script src/platform/harness_script.cpp src/platform/record_script.cpp
objects saves src/world/saved_game_file.cpp
objects tool tools/media/media_tool.cpp tools/media/media_info.cpp tools/media/media_convert.cpp tools/media/media_fli_tool.cpp

"$cxx" "${flags[@]}" "$root/tests/fuzz/make_seeds.cpp" "${media[@]}" "${fields[@]}" -o "$out/make_seeds"
rm -rf "$out/seeds"
"$out/make_seeds" "$out/seeds"
mkdir -p "$out/seeds/part"
cp "$root"/content/levels/level*.txt "$out/seeds/part/"
# brask-media's verbs start from every kind of file the game reads.
mkdir -p "$out/seeds/media_tool"
for kind in bsave bmp pcx wav fli; do cp "$out"/seeds/$kind/* "$out/seeds/media_tool/" 2>/dev/null || true; done
# The data containers start from the BSAVE seeds and a saved game of slot 1.
mkdir -p "$out/seeds/bsave_data"
cp "$out"/seeds/bsave/* "$out/seeds/bsave_data/" 2>/dev/null || true
printf '\xfd\0\0\0\0\x50\0' >"$out/seeds/bsave_data/save1.dat"
head -c 80 /dev/zero | tr '\0' '\1' >>"$out/seeds/bsave_data/save1.dat"

status=0
# Runs build-fuzz/fuzz_NAME for its share of the time over its corpus and seeds; a finding fails the run.
run_target() {
  local name=$1
  mkdir -p "$out/corpus/$name"
  echo "run_fuzz.sh: $name for ${seconds}s"
  if ! "$out/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 -print_final_stats=1 \
      -artifact_prefix="$out/findings/$name-" "$out/corpus/$name" "$out/seeds/$name" \
      >"$out/$name.log" 2>&1; then
    echo "run_fuzz.sh: $name FOUND A FAULT (see $out/$name.log and $out/findings/)"
    tail -n 30 "$out/$name.log"
    status=1
  else
    grep -E "stat::number_of_executed_units" "$out/$name.log" | sed "s/^/run_fuzz.sh: $name /" || true
  fi
}
for reader in "${readers[@]}"; do
  case $reader in
    fields) linked=("${fields[@]}") ;;
    part) linked=("${compiler[@]}" "${fields[@]}") ;;
    script) linked=("${script[@]}") ;;
    bsave_data) linked=("${media[@]}" "${saves[@]}") ;;
    media_tool) linked=("${media[@]}" "${tool[@]}") ;;
    *) linked=("${media[@]}") ;;
  esac
  "$cxx" "${flags[@]}" -fsanitize=fuzzer "$root/tests/fuzz/fuzz_$reader.cpp" "${linked[@]}" -o "$out/fuzz_$reader"
  run_target "$reader"
done

# The settings file: our reader over inih, with SDL's key names.
settings_sources=(platform/settings.cpp platform/host_dirs.cpp platform/machine_keys.cpp platform/harness_script.cpp
                  platform/record_script.cpp)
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
  run_target settings
fi
exit $status
