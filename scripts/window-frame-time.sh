#!/usr/bin/env bash
# Frame time of the game in a 1280x720 window under Xvfb (software rendering), for one level on a
# graphics setting, measured side by side for several builds of the game: each run plays the level
# on the fixed clock with nobody at the controls and draws every frame; the time of a short run is
# taken from that of a long one, so start-up and loading fall out, and what is left over the extra
# frames is the cost of one frame. Runs take turns (A B A B ...) so a busy machine slows all alike;
# the median of the rounds is printed.
#
#   scripts/window-frame-time.sh MODE LEVEL QUALITY ROUNDS GAME...
#       MODE 2 or 3 (scene 4), 1 (scene 3); QUALITY 1 low, 2 high; GAME: paths of army-training binaries,
#       each with :Q to run it on quality Q instead
#
# e.g. scripts/window-frame-time.sh 2 10 1 5 /tmp/base/build/army-training build/army-training build/army-training:2
set -euo pipefail
mode=$1 level=$2 quality=$3 rounds=$4
shift 4
fps=30 short=4 long=24
key=(x CurrentLevel CCurrentLevel SCurrentLevel)
scene=$([ "$mode" = 1 ] && echo 3 || echo 4)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for q in 1 2; do
  printf 'prefs Consent 1\nprefs LevelLock 10\nprefs LevelLock2 10\nprefs LevelLock3 10\nprefs Mode %s\nprefs %s %s\nprefs GraphicsQuality %s\nframes 1\n' \
    "$mode" "${key[$mode]}" "$level" "$q" >"$work/prep-$q.scn"
done

run() {  # game[:quality] seconds -> wall seconds of one run
  local game=${1%:*} q=$quality at=$2 d="$work/data-$RANDOM"
  [ "$game" != "$1" ] && q=${1##*:}
  "$game" --headless --script "$work/prep-$q.scn" --data-dir "$d" >/dev/null
  local t0 t1
  t0=$(date +%s.%N)
  xvfb-run -a -s "-screen 0 1280x720x24" "$game" --screenshot "$work/shot.png" --fps $fps --screen 1280x720 \
    --data-dir "$d" --scene "$scene" --at "$at" >"$work/log" 2>&1 || { tail -3 "$work/log" >&2; exit 1; }
  t1=$(date +%s.%N)
  rm -rf "$d"
  echo "$t1 - $t0" | bc
}

declare -A samples
for ((r = 0; r < rounds; r++)); do
  for game in "$@"; do
    a=$(run "$game" $short)
    b=$(run "$game" $long)
    ms=$(echo "scale=3; ($b - $a) * 1000 / (($long - $short) * $fps)" | bc)
    samples[$game]="${samples[$game]:-} $ms"
  done
done
for game in "$@"; do
  median=$(printf '%s\n' ${samples[$game]} | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}')
  q=$quality
  [ "${game%:*}" != "$game" ] && q=${game##*:}
  echo "${game%:*}: mode $mode level $level quality $q: median $median ms a frame (rounds:${samples[$game]})"
done
