#!/usr/bin/env bash
# The installed game: `cmake --install` into a temporary prefix, the tree made read-only, the game started
# through its command-path link from another folder writes only under XDG; the desktop entry and the
# metainfo pass their validators; the .deb builds and holds the expected files.
# Argument: the build directory.
set -u
build=$(cd "$1" && pwd)
work=$(mktemp -d /tmp/brask_install.XXXXXX)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
fail=0
ok() { echo "ok   $1"; }
bad() { echo "FAIL $1"; fail=1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null || { bad "cmake --install"; exit 1; }
chmod -R a-w "$prefix"
find "$prefix" -printf '%p %s %T@\n' | sort >"$work/before"
mkdir -p "$work/home" "$work/elsewhere"
export HOME=$work/home XDG_DATA_HOME=$work/home/data XDG_CONFIG_HOME=$work/home/config
unset BLASTER
cd "$work/elsewhere"
if BRASK_VIDEO=headless BRASK_FRAMES=5 BRASK_SEED=1 "$prefix/games/brask" NOSFX >"$work/run.log" 2>&1; then
  ok "the installed game plays from another folder"
else
  bad "the installed game: $(tail -n 1 "$work/run.log")"
fi
# In a window (when Xvfb is here): the settings file is written under XDG at the first start.
if command -v xvfb-run >/dev/null 2>&1; then
  if BRASK_FRAMES=30 xvfb-run -a -s "-screen 0 1280x1024x24" "$prefix/games/brask" NOSFX >"$work/window.log" 2>&1 &&
     grep -q '^\[window\]' "$XDG_CONFIG_HOME/brask/brask.ini"; then
    ok "the installed game plays in a window and writes its settings under XDG"
  else
    bad "the installed game in a window: $(tail -n 1 "$work/window.log")"
  fi
fi
# The state of the part entered is the game's first written file: under XDG, in the DATA layout.
[ -f "$XDG_DATA_HOME/brask/DATA/TEMP/sprv1_1.dat" ] && ok "written files land under XDG" || bad "no DATA/TEMP under XDG"
find "$prefix" -printf '%p %s %T@\n' | sort >"$work/after"
cmp -s "$work/before" "$work/after" && ok "nothing is written into the installed tree" || bad "the installed tree changed"
[ -z "$(ls -A "$work/elsewhere")" ] && ok "nothing is written where it was started" || bad "files where it was started"
"$prefix/games/brask" --version | grep -q '^brask ' && ok "--version of the installed game" || bad "--version"

desktop-file-validate "$prefix/share/applications/org.brask.brask.desktop" && ok "desktop-file-validate" ||
  bad "desktop-file-validate"
appstreamcli validate --no-net "$prefix/share/metainfo/org.brask.brask.metainfo.xml" >"$work/as.log" 2>&1 &&
  ok "appstreamcli validate" || { cat "$work/as.log"; bad "appstreamcli validate"; }
for page in man6/brask.6 man6/launcher.6 man1/brask-media.1 man1/brask-levels.1 man1/brask-data.1; do
  LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$prefix/share/man/$page" 2>&1 >/dev/null | grep -q . && bad "man $page warns"
  [ -f "$prefix/share/man/$page" ] || bad "no $page"
done
ok "the manual pages"

(cd "$build" && cpack -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1) || { tail "$work/cpack.log"; bad "cpack -G DEB"; }
deb=$(ls "$work"/deb/*.deb 2>/dev/null | head -n 1)
if [ -n "$deb" ]; then
  dpkg -c "$deb" | awk '{print $6}' >"$work/list"
  for f in ./usr/games/brask ./usr/lib/games/brask/brask ./usr/share/games/brask/DATA/mainpal.dat \
           ./usr/share/applications/org.brask.brask.desktop ./usr/share/metainfo/org.brask.brask.metainfo.xml \
           ./usr/share/icons/hicolor/64x64/apps/org.brask.brask.png ./usr/share/man/man6/brask.6 \
           ./usr/share/man/man1/brask-data.1 ./usr/bin/brask-data; do
    grep -qxF "$f" "$work/list" || bad "the .deb lacks $f"
  done
  grep -qE '/DATA/(TEMP|SAVES|SCREENS)/.' "$work/list" && bad "the .deb holds played files"
  dpkg-deb -f "$deb" Depends | grep -q libsdl2 && ok "the .deb depends on SDL2" || bad "the .deb's Depends"
  ok "the .deb builds and lists $(wc -l <"$work/list") entries"
fi
exit $fail
