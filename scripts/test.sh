#!/usr/bin/env bash
# Builds the game and runs the whole test suite, then does the same with AddressSanitizer and
# UndefinedBehaviorSanitizer. Installs the Debian packages it needs first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)

# Unity (jumbo) builds keep the two builds inside CI's time on a two-core machine.
echo "== build and test (release)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DARMY_WERROR=ON -DCMAKE_UNITY_BUILD=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

# Warnings are not errors here: GCC 12 warns falsely inside the standard library under the sanitizers.
echo "== build and test (address and undefined-behaviour sanitizers)"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
  -DARMY_SANITIZE=ON -DARMY_WERROR=OFF -DARMY_BUILD_BENCH=OFF -DCMAKE_UNITY_BUILD=ON
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
# The browser's libraries (cached outside the tree, see scripts/build-web.sh) build beside the fuzz
# run, which keeps one core busy: on a fresh two-core machine they cost minutes, most of it in
# one-at-a-time configure checks.
web=0
if command -v chromium >/dev/null && command -v emcc >/dev/null && command -v npm >/dev/null; then
  web=1
  ARMY_WEB_JOBS="$jobs" bash scripts/build-web.sh --libs > build/web-libs.log 2>&1 &
  web_libs=$!
  trap 'kill "$web_libs" 2>/dev/null || true' EXIT
fi

# A bounded run of the mutation driver on the sanitizer build: content, scripts, store files and
# options, each case in a child; any crash, hang, lost value or nameless error fails the stage.
echo "== fuzz (sanitizer build, bounded)"
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  timeout 600 build-sanitize/army-fuzz --seed "${ARMY_FUZZ_SEED:-1}" --content 150 --play 3 --scripts 1500 \
  --run 3 --store 80 --options 10

# The browser build played in headless chromium.
echo "== browser build and test"
if [ "$web" = 1 ]; then
  if ! wait "$web_libs"; then
    cat build/web-libs.log
    echo "== the browser's libraries did not build" >&2
    exit 1
  fi
  trap - EXIT
  cat build/web-libs.log
  ARMY_WEB_JOBS="$jobs" bash scripts/build-web.sh
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
  node tests/web/web-test.mjs build-web
else
  echo "== browser test SKIPPED: chromium, emscripten or npm could not be installed on this machine"
fi
echo "== all tests passed"
