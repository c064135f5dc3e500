#!/usr/bin/env bash
# Takes the screenshots in docs/screens/ with the game's own --screenshot under Xvfb, at 1280x720 and
# 2340x1080, and squeezes them to 8-bit PNGs under 300 KB with pngquant (and optipng). Levels are shown mid-run by the
# autoplayer (--autoplay --screenshot --at); the complete panel is taken just after the autoplayer
# reports it up (with --level all, so the run goes on past it, and no ad network, so no interstitial
# covers it); each course is taken partway into a vault, a wall climb or a rope climb; the combat level is taken as a shot hits an enemy with the gun's flash still up, and the
# first-person shooting level as a glass target bursts, both at moments the autoplayer reports in a
# headless run of the same level; the failed panel is a combat level left alone until the player is
# shot down. Runs four shots at a time; needs a built game (build/army-training).
#
#   scripts/take-screenshots.sh [build-dir [NAME...]]     (NAMEs: take only those shots)
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build}/army-training
shift || true
only=" $* "
out=docs/screens
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fps=30  # half the frames of a 60 Hz run: the autoplayer plays the same at either rate

# When the success panel of mode $1 level $2 comes up, in seconds of the run.
panel_at() {
  local d="$work/probe-$1-$2"
  "$game" --headless --script scripts/screens/unlock-all.scn --data-dir "$d" >/dev/null
  "$game" --headless --fps $fps --ads manual --autoplay --mode "$1" --level "$2" --data-dir "$d" 2>/dev/null |
    sed -n 's/.*the success panel is up at \([0-9.]*\) s.*/\1/p' | head -1
}
complete_at=$(echo "$(panel_at 1 1) + 0.03" | bc)

# The autoplayer's account of mode $1 level $2: when it fired, hit an enemy and broke glass, or when
# each of the course's timed moves started and ended.
moments() {
  local d="$work/moments-$1-$2"
  "$game" --headless --script scripts/screens/unlock-all.scn --data-dir "$d" >/dev/null
  "$game" --headless --fps $fps --ads manual --autoplay --mode "$1" --level "$2" --data-dir "$d" 2>/dev/null |
    sed -n 's/.*autoplay: \(.*\) at \([0-9.]*\) s of the run.*/\2 \1/p' >"$d.txt"
  cat "$d.txt"
}
# A shot fired at or after $3 s within 0.1 s of a hit on an enemy: the picture has the shot's muzzle
# flash, the hit marker and the sparks of the hit. It is taken one frame on, where the flash lights.
hit_at() {
  moments "$1" "$2" | awk -v from="$3" '
    / an enemy was hit$/ { hit = $1 }
    !done && / the player fired$/ && $1 >= from && hit != "" && $1 - hit <= 0.1 { printf "%.4f\n", $1 + 0.033; done = 1 }'
}
# The first glass target broken at or after $3 s, with its shards a few frames into their flight.
glass_at() {
  moments "$1" "$2" | awk -v from="$3" '!done && / a glass target broke$/ && $1 >= from { printf "%.4f\n", $1 + 0.13; done = 1 }'
}
# Partway ($4, a share of it) into the first "$3" (a timed move: "rope climb", "wall climb", "hurdle
# vault", ...) of course level $2, as the course autoplayer reports its start and end.
move_at() {
  moments 1 "$1" | awk -v kind="$2" -v share="$3" '
    $0 ~ (" a " kind " starts$") { start = $1 }
    !done && $0 ~ (" a " kind " ends$") && start != "" { printf "%.4f\n", start + share * ($1 - start) + 0.033; done = 1 }'
}
course1_at=$(move_at 1 "hurdle vault" 0.45)
course5_at=$(move_at 5 "wall climb" 0.5)
course10_at=$(move_at 10 "rope climb" 0.5)
combat_at=$(hit_at 2 5 12)
shooting_at=$(glass_at 3 2 5)
if [ -z "$course1_at" ] || [ -z "$course5_at" ] || [ -z "$course10_at" ] || [ -z "$combat_at" ] || [ -z "$shooting_at" ]; then
  echo "take-screenshots: the autoplayer gave no moment for a course, combat or shooting shot" >&2
  exit 1
fi

# name size then the game's arguments
shots=()
for size in 1280x720 2340x1080; do
  shots+=("menu $size --scene 1 --at 1.5"
          "selection $size --scene 2 --at 1.5"
          "course1 $size --autoplay --mode 1 --level 1 --at $course1_at"
          "course5 $size --autoplay --mode 1 --level 5 --at $course5_at"
          "course10 $size --autoplay --mode 1 --level 10 --at $course10_at"
          "combat $size --autoplay --mode 2 --level 5 --at $combat_at"
          "shooting $size --autoplay --mode 3 --level 2 --at $shooting_at"
          "complete $size --ads manual --autoplay --mode 1 --level all --at $complete_at"
          "failed $size --ads manual --scene 4 --at 124")
done

# 256 colours, then fewer without dithering until the file is under 300 KB.
squeeze() {
  pngquant --force --skip-if-larger --output "$1" 256 "$1" || true
  for colours in 128 64 32; do
    [ "$(stat -c %s "$1")" -lt 300000 ] && break
    pngquant --force --speed 1 --nofs --output "$1" "$colours" "$1" || true
  done
  if command -v optipng >/dev/null; then optipng -quiet -o2 "$1" || true; fi
}

shoot() {
  local name=$1 size=$2
  shift 2
  local d="$work/$name-$size" png="$out/$name-$size.png" prep=scripts/screens/unlock-all.scn
  # The failed panel: combat level 2 with nobody at the controls, shot down within two minutes.
  [ "$name" = failed ] && prep=scripts/screens/failed-combat.scn
  "$game" --headless --script "$prep" --data-dir "$d" >/dev/null
  xvfb-run -a -s "-screen 0 ${size}x24" "$game" --screenshot "$png" --fps $fps --screen "$size" --data-dir "$d" "$@" \
    >"$d.log" 2>&1 || { echo "take-screenshots: $name at $size failed (see below)"; tail -5 "$d.log"; return 1; }
  squeeze "$png"
  echo "$png $(stat -c %s "$png") bytes"
}
export -f shoot squeeze
export game out work fps
picked=()
for s in "${shots[@]}"; do
  name=${s%% *}
  if [ "$only" = "  " ] || [[ "$only" == *" $name "* ]]; then picked+=("$s"); fi
done
printf '%s\n' "${picked[@]}" | xargs -P 4 -I{} bash -c 'shoot {}'
