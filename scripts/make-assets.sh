#!/usr/bin/env bash
# Regenerates every generated asset from the generators kept in the repository:
# sounds, surface textures, the effects atlas and the cloud layer, and the HUD markers.
# The outputs are committed, so building and testing never need this.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target make_sounds make_materials -j 6
build/tools/make_sounds content/sounds
build/tools/make_materials content/textures
python3 content/textures/make_textures.py
