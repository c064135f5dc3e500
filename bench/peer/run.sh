#!/usr/bin/env bash
# Runs the peer scenes of bench/scene_frame in Godot 3's headless server, each after the engine's own,
# so that both figures come from the same minute of a shared machine. Needs godot3-server
# (scripts/install-deps.sh --peer) and a built tree (default build/).
#   bench/peer/run.sh [BUILD_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build}"
frame="$build/bench/scene_frame"
command -v godot3-server >/dev/null || { echo "run.sh: godot3-server missing: scripts/install-deps.sh --peer" >&2; exit 2; }
[ -x "$frame" ] || { echo "run.sh: $frame missing: build the tree first" >&2; exit 2; }
for scene in "plain 10000" "spin 10000" "spin 1000" "bodies 1000"; do
  # shellcheck disable=SC2086
  "$frame" $scene
  # shellcheck disable=SC2086
  godot3-server --path "$here" --fixed-fps 60 -- $scene 2>/dev/null | grep '^peer-'
done
"$frame" bodies-raw 1000
