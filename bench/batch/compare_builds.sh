#!/usr/bin/env bash
# compare_builds.sh OLD_BIN NEW_BIN [COUNT] [WORK]: the outputs of two builds of
# polvec-cli (their bin folders), byte for byte, on COUNT made-up subjects
# (polvec-make-subjects of NEW_BIN), under the C and the Russian locale (with
# its decimal comma; generate ru_RU.UTF-8 if it is missing): the batch
# (distance files, RTF reports, F12 charts, summary.csv, failures.txt; then PDF
# reports with their factor planes and the overview pages as PDF; then F23
# charts as SVG) on all of them, and analyze (marked, text, RTF, HTML and PDF
# reports, the PDF with planes and overview, the distance file, a chart of each
# pair and each format in turn) on the first 300. A PDF holds the time it was
# made: the script blanks that date in every PDF before comparing, and fixes Qt's
# hash seed, which otherwise names the embedded font subsets differently each run.
# A workbook is compared member by member, unpacked.
# Run it before merging a change that must not change any output; copy the old
# build's bin folder aside first.
# BATCH_ARGS adds options to the first batch of both builds (BATCH_ARGS=--no-xlsx:
# without the workbook, whose thread then no longer paces the workers).
set -euo pipefail
OLD=$1; NEW=$2; COUNT=${3:-3000}; WORK=${4:-/tmp/polvec-compare}
export QT_HASH_SEED=0
rm -rf "$WORK"; mkdir -p "$WORK/subjects"
"$NEW/polvec-make-subjects" "$WORK/subjects" "$COUNT" 17 >/dev/null
(cd "$WORK/subjects" && find . -name "*.cry" | sort | sed -n 1,300p) > "$WORK/analyzed.txt"
one() {  # bin out locale file index
  local bin=$1 out=$2 loc=$3 f=$4 i=$5 pairs=(12 13 23) formats=(svg png pdf)
  local stem=${f#./}; stem=${stem%.cry}; stem=${stem//\//_}
  mkdir -p "$out/results/$stem"
  for fmt in marked text html; do
    LC_ALL=$loc "$bin/polvec-cli" analyze "$WORK/subjects/$f" --format $fmt --output "$out/$stem.$fmt" \
      --results "$out/results/$stem" 2>>"$out/$stem.stderr" || echo "$f $fmt exit $?" >> "$out/$stem.exits"
  done
  LC_ALL=$loc "$bin/polvec-cli" analyze "$WORK/subjects/$f" --format rtf --output "$out/$stem.rtf" \
    --results "$out/results/$stem" --chart ${pairs[$((i % 3))]} --gif "$out/$stem.gif" 2>>"$out/$stem.stderr" \
    || echo "$f rtf exit $?" >> "$out/$stem.exits"
  local format=${formats[$((i % 3))]}
  LC_ALL=$loc "$bin/polvec-cli" analyze "$WORK/subjects/$f" --format pdf --with-charts --with-overview \
    --output "$out/$stem.pdf" --results "$out/results/$stem" --chart ${pairs[$(((i + 1) % 3))]} \
    --$format "$out/$stem.chart.$format" 2>>"$out/$stem.stderr" || echo "$f pdf exit $?" >> "$out/$stem.exits"
}
export -f one; export WORK
for loc in C.UTF-8 ru_RU.UTF-8; do
  for side in old new; do
    bin=$OLD; [ $side = new ] && bin=$NEW
    out="$WORK/$side-$loc"; mkdir -p "$out/batch"
    LC_ALL=$loc "$bin/polvec-cli" batch "$WORK/subjects" --out "$out/batch" --jobs 6 --rtf --gif 12 ${BATCH_ARGS:-} \
      2> "$out/batch-stderr.txt" || echo "batch exit $?" >> "$out/exits.txt"
    LC_ALL=$loc "$bin/polvec-cli" batch "$WORK/subjects" --out "$out/batch-pdf" --jobs 6 --no-xlsx --pdf \
      --with-charts --chart overview --chart-format pdf 2> "$out/batch-pdf-stderr.txt" \
      || echo "batch pdf exit $?" >> "$out/exits.txt"
    LC_ALL=$loc "$bin/polvec-cli" batch "$WORK/subjects" --out "$out/batch-svg" --jobs 6 --no-xlsx --chart 23 \
      --chart-format svg 2> "$out/batch-svg-stderr.txt" || echo "batch svg exit $?" >> "$out/exits.txt"
    nl -v0 "$WORK/analyzed.txt" | xargs -P 6 -n 2 bash -c 'one "$0" "$1" "$2" "$4" "$3"' "$bin" "$out" "$loc"
    find "$out" -name "*.pdf" -print0 \
      | LC_ALL=C xargs -0 -r sed -i 's/CreationDate (D:[0-9]*Z)/CreationDate (D:00000000000000Z)/'
    # A workbook is compared by its members, byte for byte, and their order: how
    # they are deflated is the zip's business (a build may pack them otherwise).
    find "$out" -name "*.xlsx" -print0 | while IFS= read -r -d '' book; do
      mkdir -p "$book.members" && unzip -qq -o "$book" -d "$book.members"
      unzip -Z1 "$book" > "$book.members.order" && rm "$book"
    done
  done
  files=$(cd "$WORK/old-$loc" && find . -type f | wc -l)
  bytes=$(du -sb "$WORK/old-$loc" | cut -f1)
  if diff -r "$WORK/old-$loc" "$WORK/new-$loc" > "$WORK/diff-$loc.txt"; then
    echo "$loc: identical: $files files, $bytes bytes"
  else
    echo "$loc: DIFFERENT ($(wc -l < "$WORK/diff-$loc.txt") diff lines, see $WORK/diff-$loc.txt)"
  fi
done
