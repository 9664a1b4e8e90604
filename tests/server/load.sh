#!/usr/bin/env bash
# Load on the loopback: the server on a SQLite board takes concurrent submissions and reads, is
# killed with SIGKILL in the middle, started again, and must then show every save it answered
# 201 for.   tests/server/load.sh BUILD_DIR [--short] [--db URL]
set -euo pipefail
build="$(cd "$1" && pwd)"
shift
clients=200 submissions=3000 reads=3000 saves=20 workers=8
db=""
while [ $# -gt 0 ]; do
  case "$1" in
    --short) clients=40 submissions=120 reads=200 saves=4 workers=4 ;;
    --db) db="$2"; shift ;;
  esac
  shift
done
work="$(mktemp -d /tmp/vaderez-load-XXXXXX)"
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill -9 "$server_pid" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
[ -n "$db" ] || db="sqlite:$work/board.db"

# Distinct saves, each played by the seeded bot in survival (a score to rank).
histories=()
for i in $(seq 1 "$saves"); do
  "$build/vaderez" --save "$work/s$i.db" --clock 2026-12-22T10:00:00 --lang en --seed "$((100 + i))" \
    --scene Main --area 5 --bot 80 > /dev/null 2>&1
  "$build/vaderez" --save "$work/s$i.db" --export-history "$work/s$i.vzr"
  histories+=("$work/s$i.vzr")
done

start_server() {
  "$build/vaderez-server" --port 0 --db "$db" --workers "$workers" --rate 0 --threads 256 > "$work/server.out" 2>&1 &
  server_pid=$!
  for _ in $(seq 1 100); do
    port="$(sed -n 's/.*127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/server.out")"
    [ -n "$port" ] && return 0
    sleep 0.05
  done
  echo "load: the server did not start"; cat "$work/server.out"; exit 1
}

start_server
echo "== load, with the server killed (SIGKILL) once a third of the submissions are answered"
: > "$work/accepted1.txt"
"$build/vaderez-server-load" --port "$port" --clients "$clients" --submissions "$submissions" --reads "$reads" \
  --accepted "$work/accepted1.txt" "${histories[@]}" > "$work/load1.txt" &
load_pid=$!
while [ "$(wc -l < "$work/accepted1.txt" 2> /dev/null || echo 0)" -lt $((submissions / 3)) ] && kill -0 "$load_pid" 2> /dev/null; do
  sleep 0.02
done
kill -9 "$server_pid"
wait "$server_pid" 2> /dev/null || true
server_pid=""
wait "$load_pid"
cat "$work/load1.txt"
echo "acknowledged before the kill: $(wc -l < "$work/accepted1.txt")"
start_server
"$build/vaderez-server-load" --port "$port" --check "$work/accepted1.txt"
echo "== load on the restarted server"
"$build/vaderez-server-load" --port "$port" --clients "$clients" --submissions "$submissions" --reads "$reads" \
  --accepted "$work/accepted2.txt" "${histories[@]}"
cat "$work/accepted1.txt" "$work/accepted2.txt" > "$work/accepted.txt"
"$build/vaderez-server-load" --port "$port" --check "$work/accepted.txt"
