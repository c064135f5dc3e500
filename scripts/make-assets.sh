#!/usr/bin/env bash
# Regenerates the game's generated assets from the generators in tools/assets (Python 3, standard
# library only). The outputs are committed; building and testing never need this script.
set -euo pipefail
cd "$(dirname "$0")/.."
python3 tools/assets/make_models.py content/models
