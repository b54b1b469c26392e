#!/usr/bin/env bash
# Sets up, builds (Release) and starts the game with the given arguments.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target doors52 -j "$(nproc)"
exec build/doors52 "$@"
