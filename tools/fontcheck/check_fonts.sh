#!/usr/bin/env bash
# Compares both text fonts with the VGA's, dot for dot: renders the chart of all 256 codes with
# ansilove (whose PC fonts are the VGA's; -b 9 draws the ninth dot, -f 80x50 the 8x8 font), shows
# the same chart in the viewer run headless, and compares the two pictures cell by cell.
#
#   tools/fontcheck/check_fonts.sh BUILD_DIR [OUT_DIR]
#
# BUILD_DIR holds a build of the kit (qorview and qor_fontcheck); the pictures are kept in
# OUT_DIR, a new temporary directory when none is given. Exits with 0 when both fonts show the
# VGA's dots, 1 when a glyph differs, 2 when the check cannot be made, and 77 when ansilove is
# not installed.
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 BUILD_DIR [OUT_DIR]" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
qorview="$build/qorview/qorview"
fontcheck="$build/tools/fontcheck/qor_fontcheck"
for program in "$qorview" "$fontcheck"; do
  if [ ! -x "$program" ]; then
    echo "$0: $program is not built" >&2
    exit 2
  fi
done
if ! command -v ansilove >/dev/null; then
  echo "$0: ansilove is not installed (Debian package ansilove)" >&2
  exit 77
fi
out=${2:-$(mktemp -d "${TMPDIR:-/tmp}/qor-fontcheck.XXXXXX")}
mkdir -p "$out"
out=$(cd "$out" && pwd)
# Two checks into the same directory (two test runs of one build) take turns.
exec 9>"$out/.lock"
flock 9

"$fontcheck" chart "$out/chart"

# The viewer's capture of the chart: the snapshot taken at the key read that the space answers,
# the prompt after the display.
capture() {  # KEYS NAME
  local keys="$out/$2.keys" dir="$out/$2.capture" snap
  printf '%s' "$1" >"$keys"
  rm -rf "$dir"
  (cd "$out/chart" && QOR_HOST=headless QOR_KEYS="$keys" QOR_CAPTURE="$dir" "$qorview" >/dev/null)
  snap=$(awk '$2 == "snap" { snap = $3 } $2 == "key" && $3 == "32" { print snap; exit }' \
    "$dir/trace.txt")
  if [ -z "$snap" ]; then
    echo "$0: the viewer's trace in $dir shows no prompt after the display" >&2
    exit 2
  fi
  cp "$dir/$snap.png" "$out/$2-ours.png"
}
capture '{Enter} {Esc}' font8x16
capture 'm{Enter} {Esc}' font8x8

ansilove -q -t bin -c 80 -b 9 -o "$out/font8x16-vga.png" "$out/chart/CHART.BIN"
ansilove -q -t bin -c 80 -b 9 -f 80x50 -o "$out/font8x8-vga.png" "$out/chart/CHART.BIN"

status=0
"$fontcheck" compare 16 "$out/font8x16-vga.png" "$out/font8x16-ours.png" || status=$?
"$fontcheck" compare 8 "$out/font8x8-vga.png" "$out/font8x8-ours.png" || status=$(( status > $? ? status : $? ))
echo "pictures in $out"
exit "$status"
