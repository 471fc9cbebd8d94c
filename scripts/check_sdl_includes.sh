#!/usr/bin/env bash
# Fails, naming each file and line, when a source outside src/platform includes an SDL header: the machine
# layer is the only code that knows SDL. Usage: check_sdl_includes.sh [ROOT] (default: the project), or
# --self-test (the check run on a small made-up tree, once clean and once with an SDL include in the game).
set -euo pipefail

pattern='^[[:space:]]*#[[:space:]]*(include|import)[[:space:]]*[<"](SDL2/)?SDL[A-Za-z0-9_]*\.h[">]|__has_include[[:space:]]*\([[:space:]]*[<"](SDL2/)?SDL'

# The C and C++ sources and headers of a tree, as paths relative to it; what git tracks when it is a checkout.
sources() {
  local root=$1
  if git -C "$root" rev-parse --show-toplevel >/dev/null 2>&1 &&
     [ "$(cd "$root" && pwd -P)" = "$(cd "$(git -C "$root" rev-parse --show-toplevel)" && pwd -P)" ]; then
    git -C "$root" ls-files --cached --others --exclude-standard -- '*.c' '*.cc' '*.cpp' '*.cxx' '*.h' '*.hh' '*.hpp' '*.inc'
  else
    (cd "$root" && find . -path ./.git -prune -o -path './build*' -prune -o -type f \
      \( -name '*.c' -o -name '*.cc' -o -name '*.cpp' -o -name '*.cxx' -o -name '*.h' -o -name '*.hh' \
         -o -name '*.hpp' -o -name '*.inc' \) -print | sed 's|^\./||')
  fi
}

check() {
  local root=$1 found=0 file
  while IFS= read -r file; do
    case $file in src/platform/*) continue ;; esac
    [ -f "$root/$file" ] || continue
    if grep -nE "$pattern" "$root/$file" | sed "s|^|$file:|" | grep .; then found=1; fi
  done < <(sources "$root")
  if [ "$found" -ne 0 ]; then
    echo "check_sdl_includes: SDL is included outside src/platform (above); go through the platform layer instead"
    return 1
  fi
  echo "check_sdl_includes: no SDL include outside src/platform"
}

if [ "${1:-}" = "--self-test" ]; then
  tree=$(mktemp -d)
  trap 'rm -rf "$tree"' EXIT
  mkdir -p "$tree/src/platform" "$tree/src/game"
  printf '#include <SDL.h>\n#include "SDL2/SDL_audio.h"\n' >"$tree/src/platform/machine.cpp"
  printf '#include <cstdint>\n// SDL_Event is not ours to name here: <SDL.h>\n' >"$tree/src/game/fine.cpp"
  check "$tree" >/dev/null || { echo "self-test: a clean tree was refused"; exit 1; }
  for line in '#include <SDL.h>' '  #  include "SDL_keyboard.h"' '#include <SDL2/SDL_scancode.h>' \
              '#if __has_include(<SDL.h>)'; do
    printf '%s\n' "$line" >"$tree/src/game/input.cpp"
    if check "$tree" >/dev/null; then echo "self-test: missed '$line'"; exit 1; fi
  done
  echo "check_sdl_includes: self-test passed"
  exit 0
fi

check "${1:-$(cd "$(dirname "$0")/.." && pwd)}"
