#!/usr/bin/env bash
# Runs the fuzz targets of build-fuzz side by side, each for SECONDS with its
# share of the cores, starting from its seed corpus in fuzz/corpus/TARGET.
#
#   tools/fuzz.sh [--smoke] SECONDS CORES TARGET...
#
# New inputs go to build-fuzz/corpus/TARGET (kept between runs), inputs that
# break a promise to build-fuzz/artifacts/TARGET/, each target's output to
# build-fuzz/logs/TARGET.log. --smoke runs one process per target and keeps
# nothing, for CI: a target that no longer starts, or breaks at once, fails.
# Exits 1 when any target failed.
set -uo pipefail
cd "$(dirname "$0")/.."

smoke=0
if [ "${1:-}" = "--smoke" ]; then
  smoke=1
  shift
fi
seconds=$1
cores=$2
shift 2
targets=("$@")
build=build-fuzz

# The stores the targets write go to memory when it can hold them, in a
# folder of this run's that goes when the run ends, whatever the targets left.
base_tmp=${TMPDIR:-/tmp}
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then base_tmp=/dev/shm; fi
# Reports name the lines; a leak is a broken promise too.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

mkdir -p "$build/logs"
per_target=$(( cores / ${#targets[@]} ))
[ "$per_target" -lt 1 ] && per_target=1

scratch=$(mktemp -d)
run_tmp=$(mktemp -d -p "$base_tmp" racecore-fuzz-run-XXXXXX)
trap 'rm -rf "$scratch" "$run_tmp"' EXIT
export TMPDIR=$run_tmp

declare -A pids
for target in "${targets[@]}"; do
  seeds="fuzz/corpus/${target%_fuzz}"
  artifacts="$build/artifacts/$target/"
  mkdir -p "$artifacts"
  if [ "$smoke" -eq 1 ]; then
    corpus="$scratch/$target"
    mkdir -p "$corpus"
    parallel=()
  else
    corpus="$build/corpus/$target"
    mkdir -p "$corpus"
    parallel=(-fork="$per_target")
  fi
  # A store file seed is a whole database, a level seed a whole level and a
  # layout seed a whole page; the
  # other inputs are steps.
  max_len=4096
  [ "$target" = store_file_fuzz ] && max_len=65536
  [ "$target" = level_file_fuzz ] && max_len=16384
  [ "$target" = layout_fuzz ] && max_len=16384
  "$build/fuzz/$target" "${parallel[@]}" -max_total_time="$seconds" -len_control=0 -max_len="$max_len" \
    -artifact_prefix="$artifacts" "$corpus" "$seeds" > "$build/logs/$target.log" 2>&1 &
  pids[$target]=$!
done

failed=0
for target in "${targets[@]}"; do
  if wait "${pids[$target]}"; then
    # The last progress line: "#RUNS ... cov: N", whether forked or not.
    last=$(grep -E '^#[0-9]+' "$build/logs/$target.log" | tail -1)
    runs=$(sed -E 's/^#([0-9]+).*/\1/' <<< "$last")
    cov=$(grep -oE 'cov: [0-9]+' <<< "$last")
    echo "fuzz $target: passed, ${runs:-?} inputs, ${cov:-no coverage line}"
  else
    failed=1
    echo "fuzz $target: FAILED (log $build/logs/$target.log, input in $build/artifacts/$target/)"
    grep -m1 -E 'broken promise|ERROR: |runtime error' "$build/logs/$target.log" || tail -5 "$build/logs/$target.log"
  fi
done
exit $failed
