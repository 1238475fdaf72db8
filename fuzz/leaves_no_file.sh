#!/bin/sh
# leaves_no_file.sh FUZZER SEEDS: runs FUZZER briefly over SEEDS and fails if a file named after
# its process (as a scratch file for its inputs would be) is left in the temporary directory.
fuzzer=$1
seeds=$2
"$fuzzer" -runs=50 -seed=1 "$seeds" >/dev/null 2>&1 &
pid=$!
wait "$pid" || { echo "$fuzzer failed"; exit 1; }
for dir in /tmp "${TMPDIR:-/tmp}"; do
  for left in "$dir"/*-"$pid" "$dir"/*-"$pid".*; do
    if [ -e "$left" ]; then
      echo "left behind: $left"
      exit 1
    fi
  done
done
