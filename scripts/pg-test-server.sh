#!/usr/bin/env bash
# A PostgreSQL server of the test suite's own, in a temporary folder, reached through a socket in
# that folder only (no TCP port, no system cluster).
#   pg-test-server.sh start <state-folder>   starts it; writes <state-folder>/settings.ini (one
#                                            database, a schema per folder) and
#                                            settings-databases.ini (a database per folder, made
#                                            from a database of its own)
#   pg-test-server.sh stop <state-folder>    stops it and removes its folder
# and, for the tests of a server that goes away (on a server of their own):
#   pg-test-server.sh restart <state-folder> fast|immediate   restarts it in that shutdown mode
#   pg-test-server.sh freeze|thaw <state-folder>              stops (SIGSTOP) or resumes (SIGCONT)
#                                                             the server and all its processes
# With PLEXON_PG_TEMPLATE naming <state-folder>/template, start also keeps a copy of the fresh
# cluster there; any other start with that variable set copies it instead of making a cluster.
# The server refuses to run as root, so under root it runs as the user "nobody".
set -euo pipefail
action=$1
state=$2
bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
as_server=()
[ "$(id -u)" -eq 0 ] && as_server=(runuser -u nobody --)
port=5433

case "$action" in
start)
  mkdir -p "$state"
  if [ -f "$state/folder" ]; then "$0" stop "$state" || true; fi
  # In memory where the machine has a tmpfs: the tests make and drop thousands of tables, and each
  # is a few files made and removed, which a journalled file system makes dear.
  base=/tmp
  [ -d /dev/shm ] && [ -w /dev/shm ] && [ "$(stat -f -c %T /dev/shm)" = tmpfs ] && base=/dev/shm
  folder=$(mktemp -d "$base/plexon-pg-XXXXXX")
  [ "$(id -u)" -eq 0 ] && chown nobody "$folder"
  echo "$folder" >"$state/folder"
  # A cluster is made once a run: the suite's server keeps a copy of its fresh cluster, which the
  # tests' own servers start from (PLEXON_PG_TEMPLATE) instead of making one each.
  template=${PLEXON_PG_TEMPLATE:-}
  if [ -n "$template" ] && [ -f "$template/PG_VERSION" ]; then
    cp -a "$template" "$folder/data"
  else
    "${as_server[@]}" "$bin/initdb" --no-sync -D "$folder/data" -A trust -U plexon --locale=C -E UTF8 \
      >"$folder/initdb.log"
    if [ -n "$template" ] && [ "$template" = "$state/template" ]; then
      rm -rf "$template.new" && cp -a "$folder/data" "$template.new" && mv "$template.new" "$template"
    fi
  fi
  # A throwaway cluster: no flushes to disk, room for the parallel tests' connections, its write-ahead
  # log kept small (it lies in memory).
  "${as_server[@]}" "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 60 \
    -o "-k $folder -p $port -c listen_addresses='' -c max_connections=400 -c fsync=off -c full_page_writes=off -c max_wal_size=256MB" \
    start >/dev/null
  # Copying the template's files is the quicker way on a fresh cluster (version 15 on).
  strategy=()
  "$bin/createdb" --help | grep -q -- --strategy && strategy=(--strategy=file_copy)
  "${as_server[@]}" "$bin/createdb" "${strategy[@]}" -h "$folder" -p "$port" -U plexon plexon
  "${as_server[@]}" "$bin/createdb" "${strategy[@]}" -h "$folder" -p "$port" -U plexon plexon_databases
  umask 077
  cat >"$state/settings.ini" <<INI
[Server]
Host=$folder
Port=$port
Database=plexon
User=plexon
Prefix=t
INI
  # Its own database: the server records the layout of the workstations that use a database.
  { sed 's/^Database=plexon$/Database=plexon_databases/' "$state/settings.ini"; echo "Layout=Databases"; } \
    >"$state/settings-databases.ini"
  chmod 600 "$state/settings.ini" "$state/settings-databases.ini"
  ;;
restart)
  folder=$(cat "$state/folder")
  "${as_server[@]}" "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -m "${3:-fast}" -w -t 60 \
    restart >/dev/null
  ;;
freeze | thaw)
  folder=$(cat "$state/folder")
  postmaster=$(head -1 "$folder/data/postmaster.pid")
  signal=STOP
  [ "$action" = thaw ] && signal=CONT
  # The server first, so that it starts no process meanwhile.
  kill -s "$signal" "$postmaster" $(pgrep -P "$postmaster" || true)
  ;;
stop)
  [ -f "$state/folder" ] || exit 0
  folder=$(cat "$state/folder")
  "$0" thaw "$state" 2>/dev/null || true
  "${as_server[@]}" "$bin/pg_ctl" -D "$folder/data" -m immediate -w stop >/dev/null 2>&1 || true
  rm -rf "$folder" "$state/folder" "$state/settings.ini" "$state/settings-databases.ini" "$state/template"
  ;;
*)
  echo "usage: $0 start|stop|restart|freeze|thaw <state-folder> [fast|immediate]" >&2
  exit 2
  ;;
esac
