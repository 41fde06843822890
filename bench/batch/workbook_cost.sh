#!/usr/bin/env bash
# What summary.xlsx adds to a batch: COUNT made-up subjects, analysed with and
# without the workbook (--no-xlsx), RUNS times each, the two interleaved; prints
# each run and the medians of the wall time and of the CPU time (user + system,
# all threads) as /usr/bin/time measures them.
#
#   bench/batch/workbook_cost.sh [BUILD_DIR] [COUNT] [RUNS] [JOBS]
#
# The subjects and the output folders are made under $TMPDIR (default /tmp):
# point it at the disk you care about. JOBS defaults to every core.
set -euo pipefail

BUILD=${1:-build}
COUNT=${2:-10000}
RUNS=${3:-3}
JOBS=${4:-$(nproc)}
CLI=$BUILD/bin/polvec-cli
MAKER=$BUILD/bin/polvec-make-subjects
for tool in "$CLI" "$MAKER" /usr/bin/time; do
  [[ -x $tool ]] || { echo "missing $tool" >&2; exit 2; }
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/polvec-workbook-cost.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
"$MAKER" "$WORK/in" "$COUNT" 5
echo "subjects: $COUNT   jobs: $JOBS   folder: $WORK"

declare -A wall cpu
for ((run = 0; run < RUNS; ++run)); do
  for variant in with without; do
    extra=()
    [[ $variant == without ]] && extra=(--no-xlsx)
    rm -rf "$WORK/out"
    /usr/bin/time -o "$WORK/time" -f "%e %U %S" "$CLI" batch "$WORK/in" --out "$WORK/out" --jobs "$JOBS" \
      --key quibog "${extra[@]}" 2>/dev/null >/dev/null
    read -r e u s <"$WORK/time"
    c=$(awk -v u="$u" -v s="$s" 'BEGIN { printf "%.2f", u + s }')
    printf '%-8s run %d: %6.2f s wall, %6.2f s CPU\n' "$variant" "$run" "$e" "$c"
    wall[$variant]+="$e "
    cpu[$variant]+="$c "
  done
done

median() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
for variant in with without; do
  printf '%-8s median: %6.2f s wall, %6.2f s CPU\n' "$variant" \
    "$(median <<<"${wall[$variant]}")" "$(median <<<"${cpu[$variant]}")"
done
awk -v ww="$(median <<<"${wall[with]}")" -v wo="$(median <<<"${wall[without]}")" \
    -v cw="$(median <<<"${cpu[with]}")" -v co="$(median <<<"${cpu[without]}")" -v n="$COUNT" 'BEGIN {
  printf "summary.xlsx adds %.2f s wall and %.0f us CPU a subject\n", ww - wo, (cw - co) / n * 1e6 }'
