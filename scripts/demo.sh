#!/usr/bin/env bash
# A first look at Kitemail: installs what is needed, builds kitemail-check, starts a local POP3
# server (Dovecot) with a few sample messages, some of them junk, writes a settings folder for
# that account with junk removal on, and runs two check cycles. The first finds new mail, and
# deletes and logs the junk; the second finds nothing new. Everything it started is stopped.
#   scripts/demo.sh                  install, build, run
#   scripts/demo.sh --check BINARY   run with an existing binary and verify the outcome (tests)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/dovecot.sh

check=""
if [ "${1:-}" = "--check" ]; then
  check=1
  binary=$2
else
  bash scripts/install-deps.sh
  cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKITEMAIL_TESTS=OFF \
    -DKITEMAIL_BENCH=OFF >/dev/null
  cmake --build build-release --target kitemail-check >/dev/null
  binary=build-release/src/kitemail-check
fi
binary=$(realpath "$binary")

work=$(mktemp -d /tmp/kitemail-demo-XXXXXX)
chmod 755 "$work"
trap 'dovecot_stop "$work"; rm -rf "$work"' EXIT
port=$(free_port)
dovecot_init "$work" "$port"
dovecot_add_user "$work" demo demo-password
dovecot_start "$work" "$port"
corpus=tests/junk/corpus
dovecot_deliver "$work" demo "$corpus/jp_iso2022.eml" "$corpus/jp_sjis.eml" \
  "$corpus/jp_utf8_ad.eml" "$corpus/en_spam.eml" "$corpus/en_friend.eml" \
  "$corpus/en_unknown_relay.eml"

# The settings folder. The password is in the oldest stored form (before revisions were
# recorded), which needs no program to write; the checker reads it as it reads any file.
app=$work/app
mkdir -p "$app/Conf"
"${PYTHON:-python3}" - "$app" "$port" <<'PY'
import sys
app, port = sys.argv[1], sys.argv[2]
password = "demo-password"
scrambled = "".join("x" + c for c in password)
ini = ("Notify=2\r\nInterval=3\r\nDelJunkMsg=1\r\nDelKeywordMsg=1\r\n"
       "Server00=127.0.0.1\r\nPort00=%s\r\nServType00=0\r\nUser00=demo\r\nPasswd00=%s\r\n"
       % (port, scrambled))
open(app + "/kitemail.ini", "wb").write(ini.encode("cp932"))
open(app + "/Conf/Deny.txt", "wb").write("# 件名に含まれたら迷惑メール\r\n未承諾広告\r\n".encode("cp932"))
open(app + "/Conf/Allow.txt", "wb").write(b"mike@example.org\r\n")
PY

echo "== kitemail-check --folder $app --cycles 2 --every 1"
"$binary" --folder "$app" --cycles 2 --every 1 > "$work/output"
iconv -f CP932 -t UTF-8 "$work/output"  # as it would look on a UTF-8 terminal
echo "== junk log (Conf/junklog.txt)"
iconv -f CP932 -t UTF-8 "$app/Conf/junklog.txt"
left=$(find "$work/mail/demo/cur" "$work/mail/demo/new" -type f | wc -l)
echo "== messages left on the server: $left of 6"

if [ -n "$check" ]; then
  # Cycle 1: six messages, fresh mail; cycle 2: four left, nothing fresh; two junk lines.
  grep -q "^0	1	6	1	demo@127.0.0.1\$" "$work/output"
  grep -q "^0	1	4	0	demo@127.0.0.1\$" "$work/output"
  [ "$(grep -c . "$app/Conf/junklog.txt")" -eq 2 ]
  [ "$left" -eq 4 ]
  echo "demo checked"
fi
