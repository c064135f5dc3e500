#!/usr/bin/env bash
# Builds the game for the browser (WebAssembly and WebGL 2) into build-web/: index.html, the page
# script, army-training.js, army-training.wasm and army-training.data (the content folder).
#
# SDL2, FreeType, SDL2_ttf, SDL2_mixer (WAV only), Bullet and SQLite are built from Debian's source
# packages with Debian's emscripten into a cache outside the repository, one folder per recipe
# version, and reused while that folder is complete:
#   ${ARMY_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/army-training-web}/<version>/
# The header-only libraries (nlohmann-json, GLM, CLI11, fmt, spdlog, stb) are copied there from the
# installed Debian packages.
#
#   scripts/build-web.sh            libraries (when not cached), then the game
#   scripts/build-web.sh --libs     the libraries only
# ARMY_WEB_JOBS sets the parallel jobs (default: the number of cores).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${ARMY_WEB_JOBS:-$(nproc)}
only_libs=0
for arg in "$@"; do
  case "$arg" in
    --libs) only_libs=1 ;;
    *) echo "build-web: unknown argument '$arg' (use --libs or nothing)" >&2; exit 2 ;;
  esac
done

# This emscripten's JavaScript passes need Debian's node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
command -v emcc >/dev/null || { echo "build-web: emcc not found (apt-get install emscripten)" >&2; exit 2; }

# The cache's version: bump it when every library must be built again (a change of layout).
recipe=1
emcc_version=$(emcc -dumpversion)
version="r${recipe}-emcc${emcc_version}"
cache_root=${ARMY_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/army-training-web}
cache=$cache_root/$version
prefix=$cache/prefix
src=$cache/src
mkdir -p "$prefix/include" "$prefix/lib" "$src"

# The emscripten package's cache is read-only; a writable copy lets it make the system libraries
# that a configuration needs and that are not prebuilt.
export EM_CACHE=$cache/em-cache
if [ ! -f "$EM_CACHE/.copied" ]; then
  rm -rf "$EM_CACHE"
  cp -r /usr/share/emscripten/cache "$EM_CACHE"
  chmod -R u+w "$EM_CACHE"
  touch "$EM_CACHE/.copied"
fi
export EM_FROZEN_CACHE=0

# Debian source packages through a private list: the system's own apt lists are never touched.
apt_dir=$cache_root/apt
apt_opts=()
fetch_source() {  # PACKAGE -> prints the unpacked source folder
  local pkg=$1 dir
  dir=$(find "$src" -maxdepth 1 -type d -name "$pkg-[0-9]*" | head -1)
  if [ -z "$dir" ]; then
    if [ "${#apt_opts[@]}" -eq 0 ]; then
      mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial"
      sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources > "$apt_dir/sources.sources"
      apt_opts=(-o Dir::Etc::SourceList="$apt_dir/sources.sources" -o Dir::Etc::SourceParts=/dev/null
                -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache::Archives="$apt_dir/archives")
      [ -n "$(ls "$apt_dir/lists" 2>/dev/null | grep -v partial)" ] || apt-get "${apt_opts[@]}" -q update >&2
    fi
    (cd "$src" && apt-get "${apt_opts[@]}" -q source "$pkg" >&2)
    dir=$(find "$src" -maxdepth 1 -type d -name "$pkg-[0-9]*" | head -1)
    [ -n "$dir" ] || { echo "build-web: the source of $pkg did not unpack" >&2; exit 1; }
  fi
  echo "$dir"
}

cmake_lib() {  # NAME SOURCE_DIR CMAKE_ARGS...
  local name=$1 dir=$2; shift 2
  local bdir=$cache/build/$name
  emcmake cmake -S "$dir" -B "$bdir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >/dev/null
  cmake --build "$bdir" -j "$jobs" >/dev/null
  cmake --install "$bdir" >/dev/null
}

# A stamp holds the version of its library's recipe (an empty one is version 1): bump a version when
# that library's build below changes, and only that library is built again.
built() { [ -f "$cache/stamp-$1" ] && [ "$(cat "$cache/stamp-$1")" = "${2:-}" ]; }
mark() {
  if [ -n "${2:-}" ]; then echo "$2" > "$cache/stamp-$1"; else : > "$cache/stamp-$1"; fi
  echo "build-web: $1 built ($((SECONDS - lap)) s)"
  lap=$SECONDS
}

start=$SECONDS
lap=$SECONDS
if ! built sdl2; then
  cmake_lib sdl2 "$(fetch_source libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  mark sdl2
fi
if ! built freetype; then
  cmake_lib freetype "$(fetch_source freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  mark freetype
fi
if ! built sdl2-ttf; then
  cmake_lib sdl2-ttf "$(fetch_source libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_INSTALL=ON
  mark sdl2-ttf
fi
if ! built sdl2-mixer; then
  cmake_lib sdl2-mixer "$(fetch_source libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_INSTALL=ON -DSDL2MIXER_WAVE=ON -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF \
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_VORBIS=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_WAVPACK=OFF
  mark sdl2-mixer
fi
if ! built bullet 2; then
  # Only the three libraries the game links, and their headers.
  dir=$(fetch_source bullet)
  bdir=$cache/build/bullet
  emcmake cmake -S "$dir" -B "$bdir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET3=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF \
    -DBUILD_CLSOCKET=OFF >/dev/null
  cmake --build "$bdir" -j "$jobs" --target BulletDynamics BulletCollision LinearMath >/dev/null
  rm -rf "${prefix:?}/include/bullet"
  for lib in BulletDynamics BulletCollision LinearMath; do
    cp "$(find "$bdir" -name "lib$lib.a" | head -1)" "$prefix/lib/"
    (cd "$dir/src" && find "$lib" -name '*.h' -exec install -D -m 644 {} "$prefix/include/bullet/{}" \;)
  done
  cp "$dir/src/btBulletCollisionCommon.h" "$dir/src/btBulletDynamicsCommon.h" "$prefix/include/bullet/"
  mark bullet 2
fi
if ! built sqlite3; then
  dir=$(fetch_source sqlite3)
  bdir=$cache/build/sqlite3
  mkdir -p "$bdir"
  # Debian's source is the full tree: make the amalgamation on the host, then compile it.
  (cd "$bdir" && [ -f sqlite3.c ] || { "$dir/configure" >/dev/null && make -j "$jobs" sqlite3.c >/dev/null; })
  emcc -O2 -c "$bdir/sqlite3.c" -o "$bdir/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION
  emar rcs "$prefix/lib/libsqlite3.a" "$bdir/sqlite3.o"
  cp "$bdir/sqlite3.h" "$bdir/sqlite3ext.h" "$prefix/include/"
  mark sqlite3
fi
# The header-only libraries are copied on every run (a moment; their times are kept, so nothing
# is rebuilt for it), so that a newly installed one (say tinygltf) is there too.
for h in nlohmann glm CLI fmt spdlog stb; do
  [ -d "/usr/include/$h" ] || { echo "build-web: /usr/include/$h missing (scripts/install-deps.sh)" >&2; exit 2; }
  mkdir -p "$prefix/include/$h"
  cp -a "/usr/include/$h/." "$prefix/include/$h/"
done
for f in tiny_gltf.h json.hpp; do
  if [ -f "/usr/include/$f" ]; then cp -a "/usr/include/$f" "$prefix/include/"; fi
done
echo "build-web: libraries ready in $cache ($((SECONDS - start)) s)"
[ "$only_libs" -eq 1 ] && exit 0

# The game.
out=$root/build-web
emcmake cmake -S "$root" -B "$out/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release -DARMY_WEB_PREFIX="$prefix" \
  -DARMY_BUILD_TESTS=OFF -DARMY_BUILD_BENCH=OFF -DARMY_WERROR=OFF -DCMAKE_UNITY_BUILD=ON >/dev/null
cmake --build "$out/cmake" -j "$jobs"
cp "$out/cmake/army-training.js" "$out/cmake/army-training.wasm" "$out/cmake/army-training.data" "$out/"
cp "$root"/web/index.html "$root"/web/page.js "$out/"
echo "build-web: done; serve it with: python3 -m http.server -b 127.0.0.1 -d build-web 8000 (then open http://127.0.0.1:8000/)"
