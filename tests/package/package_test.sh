#!/usr/bin/env bash
# Builds the .deb from an already built tree, unpacks it into a temporary root and plays the
# unpacked game from there, then checks the package with lintian (errors fail, warnings are shown).
# Usage: package_test.sh SOURCE_DIR BUILD_DIR WORK_DIR
set -uo pipefail
src="$1" build="$2" work="$3"
rm -rf "$work" && mkdir -p "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

deb="$("$src/scripts/package" --from "$build" --out "$work")" || { echo "FAIL: scripts/package"; exit 1; }
root="$work/root"
dpkg-deb -x "$deb" "$root" || { echo "FAIL: dpkg-deb -x $deb"; exit 1; }
game="$root/usr/games/doors52"
for f in "$game" "$root/usr/share/games/doors52/scenes/scenes.json" \
         "$root/usr/share/applications/game.doors52.doors52.desktop" \
         "$root/usr/share/metainfo/game.doors52.doors52.metainfo.xml" \
         "$root/usr/share/icons/hicolor/scalable/apps/doors52.svg" "$root/usr/share/man/man6/doors52.6.gz"; do
  [ -e "$f" ] || fail "the package lacks ${f#"$root"}"
done
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
for lib in libsdl2 libopenal1 libbullet libepoxy0 fonts-dejavu-core; do
  [[ "$depends" == *"$lib"* ]] || fail "Depends does not name $lib"
done

# The unpacked game finds its scenes through ../share/games/doors52.
out="$("$game" --headless --frames 5 --data-dir "$work/data" 2>&1)"
rc=$?
[ $rc -eq 0 ] && [[ "$out" == *"frames 5,"* ]] || fail "the unpacked game ran badly (exit $rc): $out"

# The desktop entry's command starts the installed game (windowed, on the offscreen driver).
exec_line="$(sed -n 's/^Exec=//p' "$root/usr/share/applications/game.doors52.doors52.desktop")"
out="$(PATH="$root/usr/games:$PATH" SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null \
       $exec_line --frames 3 --data-dir "$work/desktop-data" --screenshot "$work/desktop.png" 2>&1)"
rc=$?
[ $rc -eq 0 ] && [ -s "$work/desktop.png" ] || fail "the desktop entry's '$exec_line' did not start the game (exit $rc): $out"

# Moved away from its assets, the binary stops with one line naming both places it looked.
mkdir -p "$work/lonely/bin" && cp "$game" "$work/lonely/bin/"
out="$("$work/lonely/bin/doors52" --headless --frames 1 --data-dir "$work/lonely-data" 2>&1)"
rc=$?
expected="looked in $work/lonely/bin/assets and $work/lonely/share/games/doors52"
[ $rc -eq 2 ] && [[ "$out" == *"$expected"* ]] && [ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] ||
  fail "without assets: exit $rc, expected 2 and one line with '$expected'; got: $out"

# The manual page lists every option the game takes.
man_page="$(gzip -dc "$root/usr/share/man/man6/doors52.6.gz" | sed 's/\\-/-/g')"
for option in $("$game" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
  [[ "$man_page" == *"$option"* ]] || fail "the manual page does not list $option"
done

desktop-file-validate "$root/usr/share/applications/game.doors52.doors52.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$root/usr/share/metainfo/game.doors52.doors52.metainfo.xml" || fail "metainfo"

lintian --fail-on error --info "$deb" 2>&1 | grep -v '^running with root privileges'
[ "${PIPESTATUS[0]}" -eq 0 ] || fail "lintian found errors"

[ $failures -eq 0 ] && echo "package test passed" || { echo "$failures failed"; exit 1; }
