#!/usr/bin/env bash
# Regenerates every generated asset from the generators kept in the repository: the models (Python 3,
# standard library only, tools/assets), the sounds, the surface textures, the effects atlas, the cloud
# layer and the HUD markers. The outputs are committed; building and testing never need this script.
set -euo pipefail
cd "$(dirname "$0")/.."
python3 tools/assets/make_models.py content/models
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target make_sounds make_materials -j 6
build/tools/make_sounds content/sounds
build/tools/make_materials content/textures
python3 content/textures/make_textures.py
