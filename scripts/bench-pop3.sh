#!/usr/bin/env bash
# Times one POP3 mailbox check as a whole process against the bare transfer of the UIDL listing
# (a raw socket script doing USER, PASS, UIDL, QUIT), on a private Dovecot on loopback.
#   scripts/bench-pop3.sh [MESSAGES...]      (default: 100000)
# Each figure is the median of 9 runs, the two kinds interleaved, after a warm-up session.
set -euo pipefail
cd "$(dirname "$0")/.."
sizes=("${@:-100000}")

bash scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKITEMAIL_TESTS=OFF >/dev/null
cmake --build build-release --target pop3_check_once >/dev/null

work=$(mktemp -d /tmp/kitemail-bench-XXXXXX)
chmod 755 "$work"
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
trap 'kill $(cat "$work/run/master.pid" 2>/dev/null) 2>/dev/null || true; rm -rf "$work"' EXIT

mail_uid=$(id -u mail); mail_gid=$(id -g mail)
cat > "$work/dovecot.conf" <<CONF
protocols = pop3
listen = 127.0.0.1
base_dir = $work/run
state_dir = $work/state
instance_name = kitemail-bench-$$
log_path = $work/dovecot.log
disable_plaintext_auth = no
auth_failure_delay = 0
first_valid_uid = $mail_uid
mail_location = maildir:$work/mail/%u
pop3_uidl_format = %08Xu%08Xv
ssl = no
passdb {
  driver = passwd-file
  args = scheme=PLAIN $work/passwd
}
userdb {
  driver = static
  args = uid=$mail_uid gid=$mail_gid home=$work/mail/%u
}
service pop3-login {
  inet_listener pop3 {
    port = $port
  }
}
CONF

: > "$work/passwd"
for n in "${sizes[@]}"; do
  echo "box$n:{PLAIN}secret::::::" >> "$work/passwd"
  python3 - "$work/mail/box$n" "$n" <<'PY'
import os, sys
root, n = sys.argv[1], int(sys.argv[2])
for sub in ("cur", "new", "tmp"):
    os.makedirs(os.path.join(root, sub), exist_ok=True)
for i in range(n):
    body = b"From: bulk@example.jp\r\nSubject: message %d\r\n\r\nbody\r\n" % i
    name = "%d.M%dP1.bench,S=%d,W=%d" % (1700000000 + i, i, len(body), len(body))
    with open(os.path.join(root, "new", name), "wb") as f:
        f.write(body)
PY
done
chown -R "$mail_uid:$mail_gid" "$work/mail"
dovecot -c "$work/dovecot.conf"
sleep 0.5

# Debian's interpreter directly: a version manager's shim would add its own start-up time.
py=/usr/bin/python3
[ -x "$py" ] || py=python3

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
run_ms() {  # prints the wall time of "$@" in milliseconds
  local start end
  start=$(date +%s%N); "$@" >/dev/null; end=$(date +%s%N)
  echo $(( (end - start) / 1000000 ))
}

printf '%-10s %14s %14s %8s\n' messages check_ms uidl_only_ms ratio
for n in "${sizes[@]}"; do
  "$py" bench/raw_uidl.py 127.0.0.1 "$port" "box$n" secret >/dev/null  # warm-up: new -> cur
  : > "$work/check.ms"
  : > "$work/raw.ms"
  for i in 1 2 3 4 5 6 7 8 9; do  # interleaved, so that drift of the machine hits both alike
    run_ms build-release/bench/pop3_check_once 127.0.0.1 "$port" "box$n" secret >> "$work/check.ms"
    run_ms "$py" bench/raw_uidl.py 127.0.0.1 "$port" "box$n" secret >> "$work/raw.ms"
  done
  check=$(median < "$work/check.ms")
  raw=$(median < "$work/raw.ms")
  printf '%-10s %14s %14s %8s\n' "$n" "$check" "$raw" "$(awk -v a="$check" -v b="$raw" 'BEGIN{printf "%.2f", a/b}')"
done
