#!/usr/bin/env bash
# Starts or stops a throw-away MariaDB server on 127.0.0.1 for the test suite.
#   start DIR PORT   initialise DIR/data when new, start the server, wait until it answers
#   stop DIR         stop the server started in DIR
set -euo pipefail
cmd=${1:?start|stop}; D=${2:?folder}
# Whether a process runs (an ended one nobody has reaped yet does not).
alive() { local stat; stat=$(cat "/proc/$1/stat" 2>/dev/null) && stat=${stat##*) } && [ "${stat:0:1}" != Z ]; }
case "$cmd" in
start)
  PORT=${3:?port}
  # Each server keeps its temporary tables in a folder of its own: servers set up side by side, and tests that clear
  # the temporary folder, never meet there.
  mkdir -p "$D/tmp"
  USER_OPT=(); [ "$(id -u)" -eq 0 ] && USER_OPT=(--user=root)
  if [ ! -d "$D/data/mysql" ]; then
    if ! mariadb-install-db "${USER_OPT[@]}" --datadir="$D/data" --tmpdir="$D/tmp" \
      --auth-root-authentication-method=normal --skip-test-db >"$D/install.log" 2>&1; then
      echo "mariadb-install-db failed; see $D/install.log" >&2; tail -20 "$D/install.log" >&2
      rm -rf "$D/data"; exit 1
    fi
  fi
  mariadbd "${USER_OPT[@]}" --datadir="$D/data" --tmpdir="$D/tmp" --socket="$D/sock" --port="$PORT" --bind-address=127.0.0.1 \
    --pid-file="$D/pid" --skip-name-resolve --innodb-buffer-pool-size=128M --innodb-lock-wait-timeout=2 \
    >"$D/server.log" 2>&1 &
  server=$!
  # A busy machine with a slow disk may take a while (crash recovery after a killed server, among others); a server
  # that has ended (its port still held, say) is reported at once.
  for _ in $(seq 1 180); do
    if mariadb -h127.0.0.1 -P"$PORT" -uroot -e 'select 1' >/dev/null 2>&1; then exit 0; fi
    alive "$server" || break
    sleep 0.5
  done
  echo "MariaDB did not start; see $D/server.log" >&2; tail -20 "$D/server.log" >&2; exit 1 ;;
stop)
  if [ -f "$D/pid" ]; then
    pid=$(cat "$D/pid"); kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 120); do alive "$pid" || exit 0; sleep 0.25; done
    # Killed, it is waited for: until it has gone it holds the port and the data files a new start needs.
    kill -9 "$pid" 2>/dev/null || true
    for _ in $(seq 1 40); do alive "$pid" || exit 0; sleep 0.25; done
  fi ;;
esac
