#!/usr/bin/env bash
# Time from SIGTERM to exit of kitemail-check while its one account's server stays silent (a
# loopback listener that accepts and never answers), over RUNS runs.
#   scripts/bench-stop.sh [CHECKER] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
checker=${1:-build/src/kitemail-check}
runs=${2:-10}
work=$(mktemp -d)
trap 'kill $listener 2>/dev/null || true; rm -rf "$work"' EXIT

port_file="$work/port"
python3 - "$port_file" <<'PY' &
import socket, sys, time
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(64)
open(sys.argv[1], "w").write(str(s.getsockname()[1]))
held = []
while True:
    c, _ = s.accept()
    held.append(c)  # keep it open, say nothing
PY
listener=$!
for _ in $(seq 100); do [ -s "$port_file" ] && break; sleep 0.05; done
port=$(cat "$port_file")

# The oldest password form ("x" before each character) needs no encoder here.
printf 'Server00=127.0.0.1\r\nPort00=%s\r\nServType00=0\r\nUser00=taro\r\nPasswd00=xsxexcxrxext\r\n' \
  "$port" > "$work/kitemail.ini"

times=()
for i in $(seq "$runs"); do
  "$checker" --folder "$work" --cycles 1 >/dev/null &
  pid=$!
  sleep 0.5  # connected, waiting for the greeting
  start=$(date +%s%N)
  kill -TERM "$pid"
  wait "$pid" && status=0 || status=$?
  end=$(date +%s%N)
  ms=$(( (end - start) / 1000000 ))
  times+=("$ms")
  echo "run $i: ${ms} ms, exit status $status"
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
echo "median $(echo "$sorted" | sed -n "$(( (runs + 1) / 2 ))p") ms, max $(echo "$sorted" | tail -1) ms"
