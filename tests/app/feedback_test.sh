#!/usr/bin/env bash
# The feedback script in the game window (offscreen driver), then its screenshots' colours.
# Usage: feedback_test.sh GAME SOURCE_DIR WORK
set -uo pipefail
game="$1" src="$2" work="$3"
rm -rf "$work" && mkdir -p "$work"
sed "s|@OUT@|$work|g" "$src/tests/app/feedback.script" > "$work/feedback.script"
SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null "$game" --width 640 --height 360 --script "$work/feedback.script" --data-dir "$work/data" ||
  { echo "FAIL: the feedback script"; exit 1; }
python3 "$src/tests/app/check_feedback.py" "$work"
