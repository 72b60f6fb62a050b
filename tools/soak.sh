#!/usr/bin/env bash
# Soak run of the race command: 1000 races in one process, twice.
#   tools/soak.sh [path/to/racecore]     (default: build/racecore)
# Checks that the run exits 0, that every race's result table equals the
# first table of a race with the same seed, that the live heap after race
# 1000 lies within 64 KiB of the heap after race 100, and that two runs print
# the same. Not a timed test: run it by hand or in a nightly job.
set -euo pipefail

BIN=${1:-build/racecore}
RACES=1000
LIMIT=$((64 * 1024))
# The allocator's per-thread cache keeps freed blocks as in use; without it
# the live heap counts only what the program holds.
export GLIBC_TUNABLES=glibc.malloc.tcache_count=0

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "soak: $*" >&2
  exit 1
}

for run in 1 2; do
  "$BIN" race --repeat "$RACES" --seed 1 > "$work/run$run.txt" || fail "run $run exited with $?"
done
cmp -s "$work/run1.txt" "$work/run2.txt" || fail "two runs printed different results"

races=$(grep -c '^race ' "$work/run1.txt")
[ "$races" -eq "$RACES" ] || fail "$races race lines, not $RACES"

# "race K seed S: TABLE": every table of a seed equals its first.
awk '/^race / {
  seed = $4; sub(":", "", seed)
  table = $0; sub(/^race [0-9]+ seed [0-9]+: /, "", table)
  if (!(seed in first)) first[seed] = table
  else if (first[seed] != table) { print "race " $2 " (seed " seed ") differs from the first race of its seed"; bad = 1 }
} END { exit bad }' "$work/run1.txt" || fail "a result table changed between races of one seed"

heap() { sed -n "s/^live heap after race $1: \([0-9]*\) bytes$/\1/p" "$work/run1.txt"; }
at100=$(heap 100)
atEnd=$(heap "$RACES")
[ -n "$at100" ] && [ -n "$atEnd" ] || fail "no live heap lines"
growth=$((atEnd - at100))
[ "$growth" -le "$LIMIT" ] || fail "live heap grew by $growth bytes from race 100 to race $RACES"

echo "soak: $RACES races twice, tables stable per seed, heap $at100 -> $atEnd bytes ($growth)"
