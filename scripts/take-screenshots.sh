#!/usr/bin/env bash
# Takes the screenshots in docs/screens/ with the game's own --screenshot under Xvfb, at 1280x720 and
# 2340x1080, and squeezes them to 8-bit PNGs (pngquant when installed).
set -euo pipefail
cd "$(dirname "$0")/.."
out=docs/screens
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
shot() {  # name scene seconds size
  xvfb-run -a -s "-screen 0 ${4}x24" build/army-training --screenshot "$out/$1-$4.png" --at "$3" --scene "$2" \
    --screen "$4" --data-dir "$data" >/dev/null
  if command -v pngquant >/dev/null; then pngquant --force --skip-if-larger --output "$out/$1-$4.png" 256 "$out/$1-$4.png" || true; fi
}
for size in 1280x720 2340x1080; do
  shot menu 1 2 "$size"
  shot selection 2 2 "$size"
  shot course1 3 2 "$size"
done
