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

"$fontcheck" chart "$out/chart"

# The viewer's capture of the chart: the snapshot at the key read of the prompt after the display,
# the second in 25 rows (after the menu's), the third in 50 rows (after the menu's and the lines
# field's).
capture() {  # KEYS SNAPSHOT NAME
  local keys="$out/$3.keys" dir="$out/$3.capture"
  printf '%s' "$1" >"$keys"
  rm -rf "$dir"
  (cd "$out/chart" && QOR_HOST=headless QOR_KEYS="$keys" QOR_CAPTURE="$dir" "$qorview" >/dev/null)
  cp "$dir/$2.png" "$out/$3-ours.png"
}
capture '{Enter} {Esc}' 0002 font8x16
capture 'm{Enter} {Esc}' 0003 font8x8

ansilove -q -t bin -c 80 -b 9 -o "$out/font8x16-vga.png" "$out/chart/CHART.BIN"
ansilove -q -t bin -c 80 -b 9 -f 80x50 -o "$out/font8x8-vga.png" "$out/chart/CHART.BIN"

status=0
"$fontcheck" compare 16 "$out/font8x16-vga.png" "$out/font8x16-ours.png" || status=$?
"$fontcheck" compare 8 "$out/font8x8-vga.png" "$out/font8x8-ours.png" || status=$(( status > $? ? status : $? ))
echo "pictures in $out"
exit "$status"
