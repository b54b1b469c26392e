#!/usr/bin/env bash
# Sets up, builds everything with tests and runs them through CTest: the Release build first, then
# the sanitizer build (clang, ASan+UBSan, which stop at the first report) with its tests and a
# short run of each fuzz target, then the browser build played by touch in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")"
# DOORS_JOBS caps the parallel jobs on a shared machine; all cores otherwise.
jobs="${DOORS_JOBS:-$(nproc)}"
scripts/setup
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DDOORS_TESTS=ON >/dev/null
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs" --timeout 300)

cmake --preset asan >/dev/null
cmake --build build-asan -j "$jobs"
# Left out: the checks of the game binary as a player starts it (app/: start-up output, windows,
# full screen, the feedback pictures) and of the package. Most open the game window, where the GL
# driver's own leftovers read as leaks; they test output, windows and packaging, which the Release
# run covers. The GL test programs turn their leak check off instead.
ctest --preset asan -j "$jobs" --timeout 600 -E '^(app|package)/'

# About 15 s of each fuzz target, two at a time; a failing input is kept under build-asan/fuzz/.
for pair in "scene settings" "script replay"; do
  pids=()
  for target in $pair; do
    scripts/fuzz "$target" 15 >"build-asan/fuzz/$target.log" 2>&1 &
    pids+=("$!:$target")
  done
  for entry in "${pids[@]}"; do
    if ! wait "${entry%%:*}"; then
      tail -n 60 "build-asan/fuzz/${entry#*:}.log"
      echo "fuzz target ${entry#*:} failed; its log: build-asan/fuzz/${entry#*:}.log" >&2
      exit 1
    fi
  done
done

# The browser build (emscripten and Chromium come from scripts/setup) and its tests: the page
# served from 127.0.0.1 and played by touch.
DOORS_JOBS="$jobs" scripts/web-build
node tests/web/browser-tests.mjs build-web
