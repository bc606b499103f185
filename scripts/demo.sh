#!/usr/bin/env bash
# A first look at Kitemail: installs what is needed, builds, starts a local POP3 server (Dovecot)
# with a few sample Japanese messages, some of them junk, and writes a demo application folder
# with junk removal on.
# - On a desktop (DISPLAY or WAYLAND_DISPLAY set) it starts the tray program on that folder: two
#   accounts, the first with a chime that fades in, the BlackBoard board shown by every check that
#   finds fresh mail. A second batch of mail arrives after the first check, so a second
#   notification follows a minute later. "終了" in the tray menu ends the demo.
# - Without a display it runs two check cycles of kitemail-check. The first finds new mail, and
#   deletes and logs the junk; the second finds nothing new.
# Everything it started is stopped at the end. Dovecot runs as root (through sudo for a user),
# the programs as the user who started the demo.
#   scripts/demo.sh                  install, build, run
#   scripts/demo.sh --headless       the checker's demo, even on a desktop
#   scripts/demo.sh --build DIR      run with the programs already built in DIR (no install)
#   scripts/demo.sh --check BINARY   the checker's demo with an existing binary, verifying the
#                                    outcome (tests)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/dovecot.sh

check=""
headless=""
build=""
while [ $# -gt 0 ]; do
  case $1 in
    --check) check=1; headless=1; binary=$2; shift 2 ;;
    --headless) headless=1; shift ;;
    --build) build=$2; shift 2 ;;
    *) echo "usage: scripts/demo.sh [--headless] [--build DIR] [--check BINARY]" >&2; exit 2 ;;
  esac
done
[ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && headless=1

targets=(kitemail-check)
[ -z "$headless" ] && targets+=(kitemail)
if [ -z "$check" ]; then
  if [ -z "$build" ]; then
    bash scripts/install-deps.sh
    build="build-release"
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKITEMAIL_TESTS=OFF \
      -DKITEMAIL_BENCH=OFF >/dev/null
    echo "== building ${targets[*]} (a few minutes the first time)"
    cmake --build "$build" --target "${targets[@]}" >/dev/null
  fi
  binary=$build/src/kitemail-check
  desktop_binary=$build/src/desktop/kitemail
fi
binary=$(realpath "$binary")

# Dovecot's mail processes run as the "mail" user, which only root can arrange.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  else
    sudo bash -c 'source scripts/lib/dovecot.sh; "$@"' as_root "$@"
  fi
}

work=$(mktemp -d /tmp/kitemail-demo-XXXXXX)
chmod 755 "$work"
app_pid=""
batch_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null || true
  [ -n "$batch_pid" ] && kill "$batch_pid" 2>/dev/null && wait "$batch_pid" 2>/dev/null || true
  local dovecot_pid
  dovecot_pid=$(as_root cat "$work/run/master.pid" 2>/dev/null) || dovecot_pid=""
  as_root dovecot_stop "$work"
  # The server takes a few seconds to end its processes; wait up to 5 s for it to be gone.
  if [ -n "$dovecot_pid" ]; then
    for _ in $(seq 1 100); do
      [ -e "/proc/$dovecot_pid" ] || break
      sleep 0.05
    done
  fi
  as_root rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
port=$(free_port)
as_root dovecot_init "$work" "$port"
as_root dovecot_add_user "$work" demo demo-password
[ -z "$headless" ] && as_root dovecot_add_user "$work" hanako hanako-password
as_root dovecot_start "$work" "$port"
corpus=tests/junk/corpus
as_root dovecot_deliver "$work" demo "$corpus/jp_iso2022.eml" "$corpus/jp_sjis.eml" \
  "$corpus/jp_utf8_ad.eml" "$corpus/en_spam.eml" "$corpus/en_friend.eml" \
  "$corpus/en_unknown_relay.eml"

# The application folder. The passwords are in the oldest stored form (before revisions were
# recorded), which needs no program to write; both programs read it as they read any file.
app=$work/app
mkdir -p "$app/Conf"
"${PYTHON:-python3}" - "$app" <<'PY'
import sys
app = sys.argv[1]
open(app + "/Conf/Deny.txt", "wb").write("# 件名に含まれたら迷惑メール\r\n未承諾広告\r\n".encode("cp932"))
open(app + "/Conf/Allow.txt", "wb").write(b"mike@example.org\r\n")
PY
# write_settings KEY=VALUE...: the settings file: the BlackBoard board, a check every 3 minutes,
# junk removal on, and these keys added or changed.
write_settings() {
  "${PYTHON:-python3}" - "$app/kitemail.ini" "$@" <<'PY'
import sys
path, pairs = sys.argv[1], sys.argv[2:]
keys = {"Notify": "2", "Interval": "3", "DelJunkMsg": "1", "DelKeywordMsg": "1"}
for pair in pairs:
    key, _, value = pair.partition("=")
    if key.startswith("Passwd"):
        value = "".join("x" + c for c in value)
    keys[key] = value
ini = "".join("%s=%s\r\n" % item for item in keys.items())
open(path, "wb").write(ini.encode("cp932"))
PY
}

if [ -n "$headless" ]; then
  write_settings Server00=127.0.0.1 "Port00=$port" ServType00=0 User00=demo Passwd00=demo-password
  echo "== kitemail-check --folder $app --cycles 2 --every 1"
  "$binary" --folder "$app" --cycles 2 --every 1 > "$work/output"
  iconv -f CP932 -t UTF-8 "$work/output"  # as it would look on a UTF-8 terminal
  echo "== junk log (Conf/junklog.txt)"
  iconv -f CP932 -t UTF-8 "$app/Conf/junklog.txt"
  left=$(as_root find "$work/mail/demo/cur" "$work/mail/demo/new" -type f | wc -l)
  echo "== messages left on the server: $left of 6"

  if [ -n "$check" ]; then
    # Cycle 1: six messages, fresh mail; cycle 2: four left, nothing fresh; two junk lines.
    grep -q "^0	1	6	1	demo@127.0.0.1\$" "$work/output"
    grep -q "^0	1	4	0	demo@127.0.0.1\$" "$work/output"
    [ "$(grep -c . "$app/Conf/junklog.txt")" -eq 2 ]
    [ "$left" -eq 4 ]
    echo "demo checked"
  fi
  exit 0
fi

# --- on the desktop --------------------------------------------------------------------------
desktop_binary=$(realpath "$desktop_binary")
as_root dovecot_deliver "$work" hanako "$corpus/jp_sjis.eml" "$corpus/en_friend.eml"

# The ringtone: a two-tone door chime (E5, then C5, each with a soft octave and ringing out),
# 3.5 s with a little reverb, rung four times: the fade-in climbs one point every 250 ms, so a
# ringtone of 14 s is heard rising to the volume set before it began.
mkdir -p "$app/Sounds"
chime=$app/Sounds/chime.wav
note() {  # note FILE SECONDS HZ OCTAVE_HZ
  sox -q -n -r 44100 -c 2 "$1" synth "$2" sine "$3" sine "$4" \
    remix 1v0.8,2v0.2 1v0.8,2v0.2 fade l 0.005 "$2" "$2"
}
note "$work/ding.wav" 1.6 659.25 1318.5
note "$work/dong.wav" 1.9 523.25 1046.5
sox -q "$work/ding.wav" "$work/dong.wav" -b 16 "$work/chime1.wav" gain -6 reverb 30 \
  pad 0 0.1 norm -3 trim 0 3.5
sox -q "$work/chime1.wav" "$chime" repeat 3
length=$(soxi -D "$chime")
write_settings AutoBoard=1 Interval=1 \
  Server00=127.0.0.1 "Port00=$port" ServType00=0 User00=demo Passwd00=demo-password \
  AudioON00=1 "Audio00=$chime" PlayFrom00=0.000000 "PlayTo00=$length" "AudioLen00=$length" \
  Feedin00=1 ReplayAudio00=1 \
  Server01=127.0.0.1 "Port01=$port" ServType01=0 User01=hanako Passwd01=hanako-password

"$desktop_binary" --folder "$app" &
app_pid=$!

# The second batch: three more messages for demo (one of them junk), 20 s after the start.
(
  trap 'kill "$pause" 2>/dev/null; exit 0' TERM
  sleep 20 &
  pause=$!
  wait "$pause"
  as_root dovecot_deliver "$work" demo "$corpus/jp_iso2022.eml" "$corpus/jp_sjis.eml" \
    "$corpus/jp_utf8_ad.eml"
  echo "== $(date +%T): three more messages for demo@127.0.0.1 (one junk); the next check," \
    "one minute after the first, finds them: a second board and chime"
) &
batch_pid=$!

cat <<TEXT
== Kitemail is in the tray, on the demo folder $app
   Two accounts on a local POP3 server: demo@127.0.0.1 (six messages, two of them junk, which
   the check deletes and logs in Conf/junklog.txt) and hanako@127.0.0.1 (two messages).
   Watch for: the tray icon blinks, the board (a blackboard) slides up out of the panel and
   stays 3 s, and demo's chime plays. The chime fades in: the output volume drops to 0 and
   climbs back, one point every 250 ms, to where it was.
   In 20 s a second batch of mail arrives; the check a minute after the first finds it.
   Point at the icon to call the board up again; click it to stop the chime; double-click to
   mark the mail as read. The settings are in the menu (right click): "環境設定".
   End the demo with "終了" in the menu (or Ctrl+C here).
TEXT

status=0
wait "$app_pid" || status=$?
app_pid=""
echo "== kitemail ended (status $status); stopping the mail server and removing $work"
