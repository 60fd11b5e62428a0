#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
# Twice as many tests as cores: a good share of a test's time is spent waiting on the disk, the
# database server or a child process, and a core left idle meanwhile lengthens the run.
cd build && ctest --output-on-failure -j "$(( $(nproc) * 2 ))" --timeout 600
