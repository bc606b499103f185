#!/usr/bin/env bash
# End-to-end test of a notification by the desktop program on a real X display (Xvfb, openbox,
# trayer at the bottom) with a private PulseAudio server and a private Dovecot with waiting mail.
# The account rings a WAV ringtone up to PlayTo with Feedin, and AutoBoard shows the BlackBoard:
#  - the output volume, set to 40 % before, reads 0 % right after the ringtone starts, then climbs;
#  - the board stands at the bottom right of the work area, just above the panel; the screenshot
#    shows the root background through its corners and the account lines in the light colours;
#  - the ringtone's stream goes after PlayTo, the board after about 4 s;
#  - SIGTERM in the middle of the fade sets 40 % back and ends the program with status 0 at once.
#   notify_e2e.sh KITEMAIL_BINARY
set -euo pipefail
binary=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
source "$here/desktop_session.sh"
source "$root/scripts/lib/dovecot.sh"

work=$(mktemp -d /tmp/kitemail-notify-e2e-XXXXXX)
chmod 755 "$work"
app_pid=""
cleanup() {
  if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true; fi
  desktop_session_stop
  dovecot_stop "$work"
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  [ -f "$work/app.log" ] && sed 's/^/  kitemail: /' "$work/app.log" >&2
  exit 1
}
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
volume() { pactl get-sink-volume @DEFAULT_SINK@ | grep -o '[0-9]*%' | head -1 | tr -d %; }
volume_below() { [ "$(volume)" -lt "$1" ]; }
streams() { pactl list short sink-inputs | grep -c . || true; }
has_stream() { [ "$(streams)" -ge 1 ]; }
no_stream() { [ "$(streams)" -eq 0 ]; }

root_colour="#305080"
saved_volume=40

# --- the mailbox, the ringtone and the settings ----------------------------------------------
port=$(free_port)
dovecot_init "$work" "$port"
dovecot_add_user "$work" alice alice-password
dovecot_start "$work" "$port"
printf 'From: bob@example.jp\r\nSubject: hello\r\n\r\nbody\r\n' > "$work/m1.eml"
printf 'From: carol@example.jp\r\nSubject: again\r\n\r\nbody\r\n' > "$work/m2.eml"
dovecot_deliver "$work" alice "$work/m1.eml" "$work/m2.eml"

# Six seconds of sound, of which PlayTo plays the first two.
sox -q -n -r 44100 -c 2 "$work/tone.wav" synth 6 sine 660 vol 0.3

app=$work/app
mkdir -p "$app"
python3 - "$app/kitemail.ini" "$port" "$work/tone.wav" <<'PY'
import sys
path, port, tone = sys.argv[1:4]
scrambled = "".join("x" + c for c in "alice-password")
ini = ("Notify=2\r\nAutoBoard=1\r\nInterval=3\r\n"
       "Server00=127.0.0.1\r\nPort00=%s\r\nServType00=0\r\nUser00=alice\r\nPasswd00=%s\r\n"
       "AudioON00=1\r\nAudio00=%s\r\nPlayFrom00=0.000000\r\nPlayTo00=2.000000\r\n"
       "AudioLen00=6.000000\r\nFeedin00=1\r\n" % (port, scrambled, tone))
open(path, "wb").write(ini.encode("cp932"))
PY

# --- the desktop ------------------------------------------------------------------------------
desktop_session_start "$work" bottom
xsetroot -solid "$root_colour"
sound_server_start "$work"
pactl set-sink-volume @DEFAULT_SINK@ "$saved_volume%"
wait_for 5 bash -c "xprop -root _NET_WORKAREA | grep -qv ' 768\$'" || true
read -r wx wy ww wh < <(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g' | awk '{print $1, $2, $3, $4}')
(( wy + wh < 768 )) || fail "the panel takes no space: work area $wx $wy $ww $wh"
bx=$((wx + ww - 220)) by=$((wy + wh - 120))

# The board: a viewable window of the program, 220 x 120 at (bx, by).
board_out() {
  local w
  for w in $(xdotool search --onlyvisible --classname '^kitemail$' 2>/dev/null); do
    xwininfo -id "$w" | awk -v x="$bx" -v y="$by" '/Absolute upper-left X/{ax=$4}
      /Absolute upper-left Y/{ay=$4} /Width:/{w=$2} /Height:/{h=$2}
      END{exit !(ax == x && ay == y && w == 220 && h == 120)}' && return 0
  done
  return 1
}
# Any viewable window of the program taller than a tray icon.
board_gone() {
  local w
  for w in $(xdotool search --onlyvisible --classname '^kitemail$' 2>/dev/null); do
    xwininfo -id "$w" | awk '/Height:/{exit !($2 > 40)}' && return 1
  done
  return 0
}

start=$(now_ms)
"$binary" --folder "$app" > "$work/app.log" 2>&1 &
app_pid=$!

# The fade starts from 0 % as the ringtone starts.
wait_for 10 volume_below "$saved_volume" || fail "the volume never dropped for the fade"
first=$(volume)
faded=$(now_ms)
echo "volume $first % at $(( faded - start )) ms after the start"
(( first <= 1 )) || fail "the fade started at $first %"
wait_for 5 has_stream || fail "no ringtone stream"
stream=$(now_ms)

wait_for 5 board_out || fail "no 220x120 board at $bx,$by (work area $wx $wy $ww $wh)"
shown=$(now_ms)
import -window root "$work/board.png"
echo "board out at $bx,$by $(( shown - start )) ms after the start, stream at $(( stream - start )) ms"

# The corners and the pixels just outside show the root background; the middle shows the skin;
# the account line is drawn in 00cccc and the closing line in d0dddd (the light scheme) where the
# bare skin has no such colour.
convert "$work/board.png" rgb:"$work/board.rgb"
convert "$root/src/desktop/res/skins/BlackBoard.png" -alpha off rgb:"$work/skin.rgb"
python3 - "$work/board.rgb" "$work/skin.rgb" "$bx" "$by" "$root_colour" <<'PY' ||
import sys
shot, skin = open(sys.argv[1], "rb").read(), open(sys.argv[2], "rb").read()
bx, by = int(sys.argv[3]), int(sys.argv[4])
background = tuple(int(sys.argv[5][i:i + 2], 16) for i in (1, 3, 5))
def screen(x, y):
    o = (y * 1024 + x) * 3
    return tuple(shot[o:o + 3])
def bare(x, y):
    o = (y * 220 + x) * 3
    return tuple(skin[o:o + 3])
def near(a, b):
    return sum(abs(p - q) for p, q in zip(a, b)) < 90
bad = []
for x, y in [(0, 0), (219, 0), (0, 119), (219, 119), (-1, 60), (110, -1)]:
    if screen(bx + x, by + y) != background:
        bad.append("board pixel %d,%d is %s, not the background" % (x, y, screen(bx + x, by + y)))
if screen(bx + 110, by + 60) == background:
    bad.append("the middle of the board shows the background")
def drawn(colour, y0, y1):
    want = tuple(int(colour[i:i + 2], 16) for i in (0, 2, 4))
    return any(near(screen(bx + x, by + y), want) and not near(bare(x, y), want)
               for y in range(y0, y1) for x in range(10, 210))
# Lines start at (10, 20) and are at least 9 pixels apart.
if not drawn("00cccc", 18, 36):
    bad.append("no account line in 00cccc")
if not drawn("d0dddd", 27, 60):
    bad.append("no closing line in d0dddd")
for b in bad:
    print("FAIL:", b, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
  fail "screenshot $(cp "$work/board.png" /tmp/notify_e2e_board.png; echo /tmp/notify_e2e_board.png)"

# The fade climbs, one point every 250 ms, while the ringtone plays.
sleep 0.6
climbing=$(volume)
echo "volume $climbing % at $(( $(now_ms) - start )) ms"
(( climbing > first && climbing < saved_volume )) || fail "the volume did not climb: $first, then $climbing"

# The stream goes after PlayTo (2 s of playing).
wait_for 6 no_stream || fail "the stream outlived PlayTo"
gone=$(now_ms)
echo "stream gone $(( gone - stream )) ms after it showed"
(( gone - stream >= 1500 )) || fail "the stream went after $(( gone - stream )) ms, before PlayTo"

# The board: 500 ms out, 3 s up, 500 ms back.
wait_for 8 board_gone || fail "the board stayed"
hidden=$(now_ms)
echo "board gone $(( hidden - shown )) ms after it stood out"
(( hidden - shown >= 2500 && hidden - shown <= 5500 )) || fail "the board went after $(( hidden - shown )) ms"

# SIGTERM in the middle of the fade: 40 % again, status 0, within a second.
mid=$(volume)
echo "volume $mid % at $(( $(now_ms) - start )) ms, then SIGTERM"
(( mid > climbing && mid < saved_volume )) || fail "no fade was running at SIGTERM ($mid %)"
kill -TERM "$app_pid"
term=$(now_ms)
status=0
for _ in $(seq 1 40); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.025; done
kill -0 "$app_pid" 2>/dev/null && fail "still running 1 s after SIGTERM"
wait "$app_pid" || status=$?
app_pid=""
echo "ended $(( $(now_ms) - term )) ms after SIGTERM with status $status"
[ "$status" -eq 0 ] || fail "exit status $status after SIGTERM"
[ "$(volume)" -eq "$saved_volume" ] || fail "after SIGTERM the volume is $(volume) %, not $saved_volume %"
echo "PASS"
