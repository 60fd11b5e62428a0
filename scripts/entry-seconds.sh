#!/usr/bin/env bash
# Writes tests/entry-seconds.txt from the output of a whole ctest run: each entry's wall seconds,
# which ctest takes as the entry's cost, so that the longest entries start first.
#   scripts/entry-seconds.sh <ctest output>
set -euo pipefail
cd "$(dirname "$0")/.."
{
  echo "# Wall seconds of each ctest entry in a whole run (scripts/entry-seconds.sh writes it): the"
  echo "# entries' cost, so that the longest start first. Entries missing here cost their case count."
  sed -nE 's/.*Test +#[0-9]+: ([^ ]+) \.+ +\**(Passed|Failed).* ([0-9.]+) sec$/\1 \3/p' "$1" | sort
} >tests/entry-seconds.txt
