#!/usr/bin/env bash
# Installs the Debian packages the game builds and runs with (Debian 12).
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libbullet-dev libsqlite3-dev
  nlohmann-json3-dev libspdlog-dev libfmt-dev libglm-dev libcli11-dev libepoxy-dev libstb-dev libtinygltf-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth mesa-utils libgl1-mesa-dri fonts-dejavu-core
  python3
)
# The browser build (scripts/build-web.sh) and its test (tests/web): emscripten, the tools that fetch
# and prepare Debian's library sources, and the browser. Where they cannot be installed, everything
# else still is, and scripts/test.sh says that it skips the browser test.
WEB_PACKAGES=(emscripten tcl dpkg-dev chromium)
# The browser test runs on Node.js with npm; any installed Node.js will do.
command -v npm >/dev/null || WEB_PACKAGES+=(nodejs npm)
# --peer also installs the engine that bench/peer compares the engine with (never needed to build or test).
for arg in "$@"; do
  case "$arg" in
    --peer) PACKAGES+=(godot3-server) ;;
    *) echo "install-deps: unknown option $arg (the only one is --peer)" >&2; exit 2 ;;
  esac
done
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
web_missing=()
for p in "${WEB_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || web_missing+=("$p")
done
if [ "${#missing[@]}" -eq 0 ] && [ "${#web_missing[@]}" -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
if [ "${#missing[@]}" -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
if [ "${#web_missing[@]}" -gt 0 ]; then
  echo "install-deps: installing ${web_missing[*]} (the browser build and its test)"
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${web_missing[@]}" ||
    echo "install-deps: ${web_missing[*]} could not be installed; the browser build and its test cannot run here" >&2
fi
