#!/bin/sh
# leaves_no_file.sh FUZZER SEEDS SCRATCH: runs FUZZER briefly from SEEDS (new inputs go to the
# fresh corpus SCRATCH, the seeds stay as committed) and fails if a file named after its process
# (as a scratch file for its inputs would be) is left in the temporary directory.
fuzzer=$1
seeds=$2
scratch=$3
rm -rf "$scratch" && mkdir -p "$scratch" || exit 1
"$fuzzer" -runs=50 -seed=1 "$scratch" "$seeds" >/dev/null 2>&1 &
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
