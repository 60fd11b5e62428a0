#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program on the demo install folder
# (created with one company and one branch when it does not exist yet).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh plexon  # the program only: the tests are built by scripts/test.sh
export PLEXON_HOME="${PLEXON_HOME:-$HOME/.local/share/plexon-demo}"
exec build/src/plexon --demo "$@"
