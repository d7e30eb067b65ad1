#!/usr/bin/env bash
# Sets up a fresh machine, builds the release preset and starts the game:
# in a window where there is a display, headless otherwise. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release
args=("$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    args=(--headless "${args[@]}")
fi
exec ./build/release/apps/thornvale "${args[@]}"
