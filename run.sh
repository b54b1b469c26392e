#!/usr/bin/env bash
# Sets up, builds (Release) and starts the game with the given arguments.
# `./run.sh --web [PORT]` builds the browser version instead and serves it on 127.0.0.1.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup
if [ "${1:-}" = "--web" ]; then
  scripts/web-build
  exec python3 scripts/web/serve.py build-web "${2:-8052}"
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target doors52 -j "$(nproc)"
exec build/doors52 "$@"
