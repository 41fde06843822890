#!/usr/bin/env bash
# Two or more builds of polvec-cli batch timed by turns on the same subjects,
# with and without the workbook, under /usr/bin/time -v: medians of RUNS runs
# of wall time, CPU time (user + system), voluntary and involuntary context
# switches and peak resident memory, and the best (shortest) wall time. Runs
# alternate between the builds, so a change in the machine's load falls on all
# of them alike.
#
#   bench/batch/side_by_side.sh COUNT RUNS "JOBS..." NAME=BIN_DIR[,VAR=VALUE] ...
#
# e.g. side_by_side.sh 10000 5 "1 2 4 8 15" old=/tmp/old-bin new=build/bin
# Subjects are made by the last build's polvec-make-subjects (seed 5) under
# $TMPDIR (default /tmp); BENCH_MODES picks "noxlsx xlsx" (the default) or one.
# copy_s is the time of copying that run's output folder beside it and syncing
# the copy's file system (cp -a, sync -f): what writing those bytes costs
# without the analysis; 0 with BENCH_COPY=0.
set -euo pipefail
COUNT=$1; RUNS=$2; JOBS=$3; shift 3
BUILDS=("$@")
MODES=${BENCH_MODES:-noxlsx xlsx}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/polvec-side.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
last=${BUILDS[-1]#*=}; last=${last%%,*}
"$last/polvec-make-subjects" "$WORK/in" "$COUNT" 5 >/dev/null
echo "subjects: $COUNT  cores: $(nproc)  runs: $RUNS  $(uptime | sed 's/.*load/load/')"
for jobs in $JOBS; do
  for mode in $MODES; do
    extra=(); [[ $mode == noxlsx ]] && extra=(--no-xlsx)
    for ((run = 0; run < RUNS; ++run)); do
      for b in "${BUILDS[@]}"; do
        name=${b%%=*}; rest=${b#*=}; bin=${rest%%,*}; envs=()
        [[ $rest == *,* ]] && IFS=, read -ra envs <<< "${rest#*,}"
        rm -rf "$WORK/out"
        env "${envs[@]}" /usr/bin/time -v -o "$WORK/time" "$bin/polvec-cli" batch "$WORK/in" --out "$WORK/out" \
          --jobs "$jobs" --key quibog "${extra[@]}" >/dev/null 2>&1 || { echo "$name failed" >&2; exit 1; }
        copy=0
        if [[ ${BENCH_COPY:-1} != 0 ]]; then
          sync -f "$WORK/out"; rm -rf "$WORK/copy"
          start=$(date +%s.%N); cp -a "$WORK/out" "$WORK/copy"; sync -f "$WORK/copy"; end=$(date +%s.%N)
          copy=$(echo "$end - $start" | bc); rm -rf "$WORK/copy"
        fi
        awk -v n="$name" -v m="$mode" -v j="$jobs" -v c="$copy" -F': ' '
          /User time/ {u=$2} /System time/ {s=$2} /Elapsed/ {split($2,a,":"); w=a[1]*60+a[2]}
          /Maximum resident/ {r=$2} /Voluntary context/ {v=$2} /Involuntary context/ {iv=$2}
          END {printf "%s %s %s %.2f %.2f %.2f %.2f %d %d %d %.2f\n", n, m, j, w, u+s, u, s, v, iv, r, c}' \
          "$WORK/time" >> "$WORK/rows"
      done
    done
  done
  uptime | sed 's/.*load/  load/' >&2
done
printf '%-8s %-7s %4s %8s %8s %8s %8s %9s %9s %8s %7s %7s\n' \
  build mode jobs wall_s cpu_s user_s sys_s vol_cs invol_cs peak_MB copy_s best_s
sort -k3,3n -k2,2 -k1,1 "$WORK/rows" | awk '
  function least(list,   n, v, i, m) { n = split(list, v, " "); m = v[1];
    for (i = 2; i <= n; ++i) if (v[i] + 0 < m + 0) m = v[i]; return m }
  function med(list,   n, v, i, j, t) { n = split(list, v, " ");
    for (i = 1; i <= n; ++i) for (j = i + 1; j <= n; ++j) if (v[j] + 0 < v[i] + 0) { t = v[i]; v[i] = v[j]; v[j] = t }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2 }
  { k = $1 " " $2 " " $3; if (!(k in seen)) { seen[k] = 1; order[++nk] = k }
    for (f = 4; f <= 11; ++f) col[k, f] = col[k, f] " " $f }
  END { for (i = 1; i <= nk; ++i) { k = order[i]; split(k, p, " ");
    printf "%-8s %-7s %4s %8.2f %8.2f %8.2f %8.2f %9d %9d %8.1f %7.2f %7.2f\n", p[1], p[2], p[3],
      med(col[k,4]), med(col[k,5]), med(col[k,6]), med(col[k,7]), med(col[k,8]), med(col[k,9]),
      med(col[k,10]) / 1024, med(col[k,11]), least(col[k,4]) } }'
