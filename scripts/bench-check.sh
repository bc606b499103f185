#!/usr/bin/env bash
# Whole-run figures of kitemail-check on a private Dovecot on loopback:
#  1. one check of mailboxes of each size: kitemail-check --cycles 1, fetchmail -c (check only),
#     and the bare transfer of the UIDL listing by a raw socket script (USER, PASS, UIDL, QUIT);
#     medians of 9 runs, the three kinds interleaved, after a warm-up session;
#  2. the peak resident memory of one check of each mailbox: kitemail-check, mpop --status-only
#     (when installed) and kitemail-check with no accounts;
#  3. the cost of waiting between cycles: wake-ups per minute and CPU time of an idle process.
#   scripts/bench-check.sh [MESSAGES...]      (default: 1000 10000 100000)
#   KITEMAIL_BENCH_BUILD=DIR picks the release build folder (default build-release).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/dovecot.sh
sizes=("${@:-1000}")
[ $# -eq 0 ] && sizes=(1000 10000 100000)

bash scripts/install-deps.sh
for p in fetchmail time; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$p" >/dev/null
done
build=${KITEMAIL_BENCH_BUILD:-build-release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKITEMAIL_TESTS=OFF \
  -DKITEMAIL_BENCH=OFF >/dev/null
cmake --build "$build" --target kitemail-check -j2 >/dev/null
checker=$(realpath "$build/src/kitemail-check")
# Debian's interpreter directly: a version manager's shim would add its own start-up time.
PYTHON=/usr/bin/python3
[ -x "$PYTHON" ] || PYTHON=python3

work=$(mktemp -d /tmp/kitemail-bench-XXXXXX)
chmod 755 "$work"
trap 'dovecot_stop "$work"; rm -rf "$work"' EXIT
port=$(free_port)
dovecot_init "$work" "$port"

# A settings folder per mailbox (password in the oldest stored form, which needs no program).
setup_box() {
  local n=$1
  dovecot_add_user "$work" "box$n" secret
  dovecot_deliver_many "$work" "box$n" "$n"
  mkdir -p "$work/app$n"
  printf 'Server00=127.0.0.1\r\nPort00=%s\r\nUser00=box%s\r\nPasswd00=xsxexcxrxext\r\n' \
    "$port" "$n" > "$work/app$n/Kitemail.ini"
  # sslproto '': the loopback server speaks plain POP3, as for the other two.
  printf "poll 127.0.0.1 service %s protocol pop3 user \"box%s\" password \"secret\" sslproto ''\n" \
    "$port" "$n" > "$work/fetchmailrc$n"
  chmod 600 "$work/fetchmailrc$n"
  # mpop wants a delivery even when it only reports the status.
  printf 'account default\nhost 127.0.0.1\nport %s\nuser box%s\npassword secret\nauth user\ntls off\ndelivery mbox /dev/null\n' \
    "$port" "$n" > "$work/mpoprc$n"
  chmod 600 "$work/mpoprc$n"
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
run_ms() {
  local start end
  start=$(date +%s%N); "$@" >/dev/null 2>&1 || true; end=$(date +%s%N)
  echo $(( (end - start) / 1000000 ))
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN{printf "%.2f", a/b}'; }

for n in "${sizes[@]}"; do setup_box "$n"; done
dovecot_start "$work" "$port"

printf '%-9s %10s %12s %10s %10s %10s\n' messages kitemail fetchmail_-c uidl_only k/uidl k/fetchmail
for n in "${sizes[@]}"; do
  "$PYTHON" bench/raw_uidl.py 127.0.0.1 "$port" "box$n" secret >/dev/null  # warm-up: new -> cur
  : > "$work/k.ms"; : > "$work/f.ms"; : > "$work/u.ms"
  for i in 1 2 3 4 5 6 7 8 9; do
    run_ms "$checker" --folder "$work/app$n" --settings Kitemail.ini --cycles 1 >> "$work/k.ms"
    run_ms fetchmail -c -f "$work/fetchmailrc$n" --pidfile "$work/fetchmail.pid" >> "$work/f.ms"
    run_ms "$PYTHON" bench/raw_uidl.py 127.0.0.1 "$port" "box$n" secret >> "$work/u.ms"
  done
  k=$(median < "$work/k.ms"); f=$(median < "$work/f.ms"); u=$(median < "$work/u.ms")
  printf '%-9s %10s %12s %10s %10s %10s\n' "$n" "$k" "$f" "$u" "$(ratio "$k" "$u")" "$(ratio "$k" "$f")"
done

# Peak resident size in KiB of one run of a command.
peak_kib() { { /usr/bin/time -f %M "$@" 2>&1 >/dev/null || true; } | tail -1; }
mkdir -p "$work/empty"
echo "peak resident size (KiB), one check; no accounts: $(peak_kib "$checker" --folder "$work/empty" --settings Kitemail.ini --cycles 1)"
printf '%-9s %10s %10s\n' messages kitemail mpop
for n in "${sizes[@]}"; do
  mpop_rss=-
  command -v mpop >/dev/null && mpop_rss=$(peak_kib mpop --status-only -C "$work/mpoprc$n")
  printf '%-9s %10s %10s\n' "$n" "$(peak_kib "$checker" --folder "$work/app$n" --settings Kitemail.ini --cycles 1)" "$mpop_rss"
done

# Idle: after its first cycle the checker should sleep until the next one.
"$checker" --folder "$work/app${sizes[0]}" --settings Kitemail.ini --every 3600 > "$work/idle.out" &
idle=$!
for _ in $(seq 1 200); do grep -q board "$work/idle.out" 2>/dev/null && break; sleep 0.05; done
sample() {
  awk '/ctxt_switches/ {s += $2} END {print s}' /proc/$idle/status
  awk '{print $14 + $15}' /proc/$idle/stat
}
read -r -d '' switches0 ticks0 < <(sample; printf '\0') || true
sleep 30
read -r -d '' switches1 ticks1 < <(sample; printf '\0') || true
kill "$idle"; wait "$idle" 2>/dev/null || true
echo "idle between cycles over 30 s: $(( (switches1 - switches0) * 2 )) wake-ups per minute," \
  "$(( (ticks1 - ticks0) * 1000 / $(getconf CLK_TCK) )) ms of CPU"
