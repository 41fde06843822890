#!/usr/bin/env bash
# Whole-process timing of polvec-cli batch: makes COUNT varied subjects in a
# temporary folder, runs the batch with 1, 2, 4, 8 and all cores (best of
# RUNS runs each), checks that every run wrote the same bytes, and prints
# the times, the rate and the speed-up over one thread.
#
#   bench/batch/run_batch_bench.sh [BUILD_DIR] [COUNT] [RUNS]
#
# The temporary folder is made under $TMPDIR (default /tmp); point it at the
# disk you care about. Needs the benchmarks built (polvec-make-subjects).
set -euo pipefail

BUILD=${1:-build}
COUNT=${2:-10000}
RUNS=${3:-3}
CLI=$BUILD/bin/polvec-cli
MAKER=$BUILD/bin/polvec-make-subjects
for tool in "$CLI" "$MAKER"; do
  [[ -x $tool ]] || { echo "missing $tool: build with benchmarks first" >&2; exit 2; }
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/polvec-batch-bench.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
"$MAKER" "$WORK/in" "$COUNT"
CORES=$(nproc)
echo "subjects: $COUNT   cores: $CORES   folder: $WORK"
printf '%6s %10s %12s %9s %11s\n' jobs seconds subjects/s speed-up efficiency

JOBS=(1 2 4 8)
[[ $CORES -gt 8 ]] && JOBS+=("$CORES")
base=""
for jobs in "${JOBS[@]}"; do
  [[ $jobs -le $CORES ]] || continue
  best=""
  for ((run = 0; run < RUNS; ++run)); do
    rm -rf "$WORK/out$jobs"
    start=$(date +%s%N)
    status=0
    "$CLI" batch "$WORK/in" --out "$WORK/out$jobs" --jobs "$jobs" --key quibog 2>/dev/null || status=$?
    end=$(date +%s%N)
    [[ $status -eq 0 ]] || { echo "batch with --jobs $jobs exited with $status" >&2; exit 1; }
    ns=$((end - start))
    [[ -z $best || $ns -lt $best ]] && best=$ns
  done
  [[ -z $base ]] && base=$best
  awk -v j="$jobs" -v ns="$best" -v base="$base" -v n="$COUNT" 'BEGIN {
    s = ns / 1e9; up = base / ns;
    printf "%6d %10.2f %12.0f %8.2fx %10.0f%%\n", j, s, n / s, up, 100 * up / j }'
  if [[ $jobs -ne 1 ]]; then
    diff -rq "$WORK/out1" "$WORK/out$jobs" >/dev/null || { echo "--jobs $jobs wrote other bytes than --jobs 1" >&2; exit 1; }
    rm -rf "$WORK/out$jobs"
  fi
done
echo "outputs identical for every number of threads"
