#!/usr/bin/env bash
# Configures and builds into build/ (Ninja, all cores): the targets named as arguments, or all.
# Debug information is kept to what a backtrace needs (files, lines, functions): a build from
# scratch takes much less time so.
# A build/ configured from another folder (a copied or moved checkout) is configured afresh.
set -euo pipefail
cd "$(dirname "$0")/.."
cache=build/CMakeCache.txt
if [ -f "$cache" ]; then
  configured_from=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$cache")
  if [ "$configured_from" != "$(pwd -P)" ]; then
    echo "build/ was configured in ${configured_from:-another folder}: configuring again here" >&2
    rm -rf "$cache" build/CMakeFiles
  fi
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" -DPLEXON_DEBUG_INFO=lines >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
# PLEXON_BUILD_JOBS caps the parallel compilers (several checkouts building on one machine).
cmake --build build -j "${PLEXON_BUILD_JOBS:-$(nproc)}" "${targets[@]}"
