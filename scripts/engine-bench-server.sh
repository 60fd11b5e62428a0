#!/usr/bin/env bash
# engine_bench against a PostgreSQL server of its own, started as the test suite starts its
# server: once on the server's socket, then across an office network (every round trip 0.5 ms
# longer, through bench's delay_proxy on the loopback). Extra arguments go to engine_bench;
# PLEXON_BENCH_CPU pins the benchmark to a core (e.g. 7).
#   scripts/engine-bench-server.sh <build-folder> [engine_bench arguments]
set -euo pipefail
build=$(cd "$1" && pwd)
shift
here=$(cd "$(dirname "$0")" && pwd)
state=$(mktemp -d /tmp/plexon-engine-bench-XXXXXX)
proxy_port=${PLEXON_PROXY_PORT:-55433}
round_trip_us=${PLEXON_ROUND_TRIP_US:-500}
proxy=
cleanup() {
  [ -n "$proxy" ] && kill "$proxy" 2>/dev/null || true
  "$here/pg-test-server.sh" stop "$state" || true
  rm -rf "$state"
}
trap cleanup EXIT
"$here/pg-test-server.sh" start "$state"
pin=()
[ -n "${PLEXON_BENCH_CPU:-}" ] && pin=(taskset -c "$PLEXON_BENCH_CPU")

echo "== engine_bench on the server's socket"
PLEXON_SERVER_SETTINGS="$state/settings.ini" "${pin[@]}" "$build/bench/engine_bench" "$@"

folder=$(grep '^Host=' "$state/settings.ini" | cut -d= -f2)
port=$(grep '^Port=' "$state/settings.ini" | cut -d= -f2)
"$build/bench/delay_proxy" "$proxy_port" "$folder/.s.PGSQL.$port" "$round_trip_us" &
proxy=$!
sed -e "s|^Host=.*|Host=127.0.0.1|" -e "s|^Port=.*|Port=$proxy_port|" "$state/settings.ini" >"$state/settings-delayed.ini"
chmod 600 "$state/settings-delayed.ini"
for _ in $(seq 50); do (exec 3<>"/dev/tcp/127.0.0.1/$proxy_port") 2>/dev/null && break; sleep 0.1; done
echo "== engine_bench through the loopback, ${round_trip_us} us added per round trip"
PLEXON_SERVER_SETTINGS="$state/settings-delayed.ini" "${pin[@]}" "$build/bench/engine_bench" "$@"
