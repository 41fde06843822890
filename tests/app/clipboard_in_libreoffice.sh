#!/usr/bin/env bash
# Copies the whole report in the real window under an X server and reads every
# clipboard flavour back as a word processor does: the X clipboard's TARGETS
# must offer RTF (text/rtf, text/richtext) and HTML, and LibreOffice, converting
# the RTF and the HTML it would paste, must give back the report's lines with
# their columns (the text format of polvec-cli), and the RTF and the HTML laid
# out as PDF must fill the same number of A4 landscape pages. Not run by CTest:
# it needs an X server of its own, xdotool, xclip, LibreOffice
# (libreoffice-writer) and poppler-utils.
#
#   tests/app/clipboard_in_libreoffice.sh BUILD_DIR [DISPLAY_NUMBER]
set -euo pipefail
build=$(cd "${1:?usage: $0 BUILD_DIR [DISPLAY_NUMBER]}" && pwd)
display=":${2:-99}"
work=$(mktemp -d)
trap 'kill ${app:-} ${xvfb:-} 2>/dev/null; rm -rf "$work"' EXIT

Xvfb "$display" -screen 0 1366x768x24 >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
sleep 1
data="$build/bin/Data/$(ls "$build/bin/Data" | head -1)"
"$build/bin/polvec" "$data" >/dev/null 2>&1 &
app=$!
sleep 3
xdotool mousemove 600 300 click 1
sleep 0.5
xdotool key ctrl+a
sleep 0.3
xdotool key ctrl+c
sleep 1

targets=$(xclip -selection clipboard -t TARGETS -o)
for flavour in text/rtf text/richtext text/html text/plain; do
  grep -qx "$flavour" <<<"$targets" || { echo "FAIL: the clipboard offers no $flavour"; exit 1; }
done
xclip -selection clipboard -t text/rtf -o >"$work/clip.rtf"
xclip -selection clipboard -t text/html -o >"$work/clip.html"
xclip -selection clipboard -o >"$work/plain.txt"
"$build/bin/polvec-cli" analyze "$data" --results "$work" >"$work/report.txt"
(cd "$work" && soffice --headless --convert-to txt:Text --outdir rtf clip.rtf >/dev/null 2>&1 &&
  soffice --headless --infilter="HTML (StarWriter)" --convert-to txt:Text --outdir html clip.html >/dev/null 2>&1 &&
  soffice --headless --convert-to pdf --outdir rtf clip.rtf >/dev/null 2>&1 &&
  soffice --headless --infilter="HTML (StarWriter)" --convert-to pdf:writer_pdf_Export --outdir html clip.html >/dev/null 2>&1)
for format in rtf html; do
  pdfinfo "$work/$format/clip.pdf" | awk '/^Pages:/ {print $2} /^Page size:/ {print ($3 > $5) ? "landscape" : "portrait"}' \
    | paste -sd' ' >"$work/$format/pages"
done

python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
def lines(name):
    text = open(f"{work}/{name}", encoding="utf-8").read().lstrip("\ufeff").replace("\r", "").replace("\u00a0", " ")
    return [l.rstrip() for l in text.split("\n") if l.strip()]
expected = lines("report.txt")
failed = 0
for name in ("plain.txt", "rtf/clip.txt", "html/clip.txt"):
    got = lines(name)
    # Centred and right-aligned lines are placed by the reader: compare their text.
    bad = [(e, g) for e, g in zip(expected, got) if e != g and e.strip() != g.strip()]
    ok = len(got) == len(expected) and not bad
    failed += not ok
    print(f"{'ok  ' if ok else 'FAIL'} {name}: {len(got)} of {len(expected)} lines, {len(bad)} differ", *bad[:1])
pages = {f: open(f"{work}/{f}/pages").read().split() for f in ("rtf", "html")}
ok = pages["rtf"] == pages["html"] and pages["rtf"][-1:] == ["landscape"]
failed += not ok
print(f"{'ok  ' if ok else 'FAIL'} pages: RTF {' '.join(pages['rtf'])}, HTML {' '.join(pages['html'])}")
print(f"{4 - failed} passed, {failed} failed")
sys.exit(failed != 0)
PY
