#!/usr/bin/env bash
# Builds the game and starts it in a window (any extra arguments go to the game).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)" --target army-training
exec build/army-training "$@"
