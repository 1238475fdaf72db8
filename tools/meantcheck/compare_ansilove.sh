#!/usr/bin/env bash
# Renders each art file twice, whole, as meant: with `qorart render --whole --as-meant` and with
# ansilove -S (which honours the SAUCE record: iCE colours, letter spacing), and compares the
# two pictures dot for dot (qor_meantcheck), leaving out the VGA's 9th dot where ansilove draws
# 8-dot cells.
#
#   tools/meantcheck/compare_ansilove.sh BUILD_DIR OUT_DIR FILE...
#
# BUILD_DIR holds a build of the kit (qorart and qor_meantcheck); the pictures are kept in
# OUT_DIR. Prints a line for each file and a count; exits 0 when every picture agrees, 1 when one
# differs, 2 when the comparison cannot be made, 77 when ansilove is not installed.
set -euo pipefail

if [ $# -lt 3 ]; then
  echo "usage: $0 BUILD_DIR OUT_DIR FILE..." >&2
  exit 2
fi
build=$(cd "$1" && pwd)
qorart="$build/qorart/qorart"
meantcheck="$build/tools/meantcheck/qor_meantcheck"
for program in "$qorart" "$meantcheck"; do
  if [ ! -x "$program" ]; then
    echo "$0: $program is not built" >&2
    exit 2
  fi
done
if ! command -v ansilove >/dev/null; then
  echo "$0: ansilove is not installed (Debian package ansilove)" >&2
  exit 77
fi
out=$2
mkdir -p "$out/ours" "$out/ansilove"
shift 2

status=0 same=0 total=0
for file in "$@"; do
  name=$(basename "$file")
  total=$((total + 1))
  "$qorart" render --whole --as-meant -o "$out/ours" "$file"
  ansilove -q -S -o "$out/ansilove/$name.png" "$file" >/dev/null
  if line=$("$meantcheck" "$out/ansilove/$name.png" "$out/ours/$name.png"); then
    same=$((same + 1))
  else
    code=$?
    [ "$code" -gt "$status" ] && status=$code
  fi
  echo "$name: $line"
done
echo "$same of $total pictures agree dot for dot"
exit "$status"
