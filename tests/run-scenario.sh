#!/usr/bin/env bash
# Replays one scenario script headless against a fresh, empty progress store.
# A script may name the exit status it expects on its first line: "# expect-exit N".
set -u
binary=$1
script=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
want=0
first=$(head -n 1 "$script")
if [[ $first =~ ^#\ expect-exit\ ([0-9]+) ]]; then want=${BASH_REMATCH[1]}; fi
"$binary" --headless --script "$script" --data-dir "$data" --seed 1
got=$?
if [ "$got" -ne "$want" ]; then
  echo "run-scenario: $script exited $got, expected $want" >&2
  exit 1
fi
exit 0
