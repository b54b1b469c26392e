#!/usr/bin/env bash
# --fullscreen on an X server without a window manager (Xvfb alone): the window must cover the
# desktop, and the game must draw for that size.
# Usage: fullscreen_test.sh GAME WORK   (run inside xvfb-run with a 1600x900 screen)
set -uo pipefail
game="$1" work="$2"
rm -rf "$work" && mkdir -p "$work"
printf 'wait 1.5\nscreenshot %s/shot.png\nwait 0.2\n' "$work" > "$work/hold.script"
ALSOFT_DRIVERS=null "$game" --fullscreen --script "$work/hold.script" --data-dir "$work/data" >"$work/out.txt" 2>&1 &
pid=$!
geometry=""
for _ in $(seq 50); do
  id="$(xdotool search --name '^52 Doors$' 2>/dev/null | head -1)"
  [ -n "$id" ] && geometry="$(xdotool getwindowgeometry "$id")" && break
  sleep 0.1
done
wait $pid
rc=$?
echo "$geometry"
[ $rc -eq 0 ] || { echo "FAIL: the game exited $rc:"; cat "$work/out.txt"; exit 1; }
[[ "$geometry" == *"Position: 0,0"* && "$geometry" == *"Geometry: 1600x900"* ]] ||
  { echo "FAIL: the window does not cover the 1600x900 desktop"; exit 1; }
size="$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$work/shot.png")"
[ "$size" = "1600x900" ] || { echo "FAIL: the game drew $size, not 1600x900"; exit 1; }
echo "fullscreen: window and picture are 1600x900"
