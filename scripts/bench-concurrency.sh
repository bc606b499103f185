#!/usr/bin/env bash
# One check cycle over 8 accounts whose server answers slowly (a proxy delays each reply by
# DELAY_MS in front of a private Dovecot), checked one by one and side by side.
#   scripts/bench-concurrency.sh [DELAY_MS]      (default 100)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/dovecot.sh
delay=${1:-100}

bash scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKITEMAIL_TESTS=OFF \
  -DKITEMAIL_BENCH=ON >/dev/null
cmake --build build-release --target cycle_bench >/dev/null
PYTHON=/usr/bin/python3
[ -x "$PYTHON" ] || PYTHON=python3

work=$(mktemp -d /tmp/kitemail-bench-XXXXXX)
chmod 755 "$work"
trap 'kill $proxy 2>/dev/null || true; dovecot_stop "$work"; rm -rf "$work"' EXIT
port=$(free_port)
proxy_port=$(free_port)
dovecot_init "$work" "$port"
: > "$work/kitemail.ini"
for i in 0 1 2 3 4 5 6 7; do
  dovecot_add_user "$work" "user$i" secret
  dovecot_deliver_many "$work" "user$i" 20
  printf 'Server0%s=127.0.0.1\r\nPort0%s=%s\r\nUser0%s=user%s\r\nPasswd0%s=xsxexcxrxext\r\n' \
    "$i" "$i" "$proxy_port" "$i" "$i" "$i" >> "$work/kitemail.ini"
done
dovecot_start "$work" "$port"
"$PYTHON" bench/delay_proxy.py "$proxy_port" "$port" "$delay" &
proxy=$!
sleep 0.5
echo "8 accounts, each server reply delayed by ${delay} ms:"
build-release/bench/cycle_bench "$work"
