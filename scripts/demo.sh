#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program on a demo install folder (created
# with one company and one branch when it does not exist yet). An optional first argument is
# the installation number the demo company runs as (e.g. 81, 163); each number has a folder of
# its own, the standard installation (0) the plain one.
set -euo pipefail
cd "$(dirname "$0")/.."
instalacao=0
if [[ $# -gt 0 && "$1" =~ ^[0-9]+$ ]]; then
    instalacao=$1
    shift
fi
scripts/deps.sh
scripts/build.sh plexon  # the program only: the tests are built by scripts/test.sh
# The demo data is made once, for the installation of its first start: another installation gets
# a folder of its own beside it, also under a PLEXON_HOME given by the caller.
PLEXON_HOME="${PLEXON_HOME:-$HOME/.local/share/plexon-demo}"
if [[ $instalacao -ne 0 ]]; then
    PLEXON_HOME="$PLEXON_HOME-$instalacao"
fi
export PLEXON_HOME
exec build/src/plexon --demo="$instalacao" "$@"
