#!/usr/bin/env bash
# End-to-end test of the desktop program on a real X display (Xvfb, openbox, trayer) against a
# private Dovecot with waiting mail: the tray icon appears and animates, the menu toggles an
# option in the settings file, a double click runs the mail program and stops the animation, a
# second start ends at once, and "終了" removes the icon and ends the program with status 0; so
# does SIGTERM.
#   app_e2e.sh KITEMAIL_BINARY
set -euo pipefail
binary=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
source "$here/desktop_session.sh"
source "$root/scripts/lib/dovecot.sh"

work=$(mktemp -d /tmp/kitemail-app-e2e-XXXXXX)
chmod 755 "$work"
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  desktop_session_stop
  dovecot_stop "$work"
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  xwininfo -root -tree | grep -i kitemail >&2 || true
  [ -f "$work/app.log" ] && sed 's/^/  kitemail: /' "$work/app.log" >&2
  exit 1
}
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
# expect_exit LIMIT_MS WHAT: the program ends with status 0 within LIMIT_MS of now.
expect_exit() {
  local start status=0 elapsed
  start=$(now_ms)
  wait "$app_pid" || status=$?
  elapsed=$(( $(now_ms) - start ))
  app_pid=""
  [ "$status" -eq 0 ] || fail "exit status $status after $2"
  [ "$elapsed" -lt "$1" ] || fail "$2 took $elapsed ms"
}

port=$(free_port)
dovecot_init "$work" "$port"
dovecot_add_user "$work" alice alice-password
dovecot_start "$work" "$port"
printf 'From: bob@example.jp\r\nSubject: hello\r\n\r\nbody\r\n' > "$work/m1.eml"
dovecot_deliver "$work" alice "$work/m1.eml"

# The settings file, with the password in the oldest stored form. The mail program's path has a
# space in it and is quoted, as the settings window's browse stores it.
app=$work/app
mkdir -p "$app"
mailer="$work/mail program.sh"
cat > "$mailer" <<'SH'
#!/bin/sh
# The mask is read with built-ins only: a forked reader would see the shell's mask while the
# shell blocks every signal around its fork.
{ echo "args: $*"; echo "cwd: $PWD"
  while read -r line; do case $line in SigBlk*) echo "$line";; esac; done < /proc/$$/status
} > "$MAILER_OUT"
SH
chmod 755 "$mailer"
export MAILER_OUT="$work/mailer.out"
python3 - "$app/kitemail.ini" "$port" "$mailer" <<'PY'
import sys
path, port, mailer = sys.argv[1:4]
scrambled = "".join("x" + c for c in "alice-password")
ini = ("Notify=0\r\nInterval=3\r\nIcon=1\r\nNoDuplic=0\r\nMailer=\"%s\" --inbox\r\n"
       "Server00=127.0.0.1\r\nPort00=%s\r\nServType00=0\r\nUser00=alice\r\nPasswd00=%s\r\n"
       % (mailer, port, scrambled))
open(path, "wb").write(ini.encode("cp932"))
PY

desktop_session_start "$work"

icon_window() { xdotool search --classname '^kitemail$' 2>/dev/null | while read -r w; do
  xwininfo -id "$w" | grep -q 'IsViewable' && xwininfo -id "$w" | grep -q 'Width: [0-9]\{2\}' &&
    echo "$w"; done | head -n1; }
icon_shown() { [ -n "$(icon_window)" ]; }
# The icon's place: X Y W H.
icon_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'
}
shot() { import -window root -crop "${w}x${h}+${x}+${y}" +repage "$1"; }
# Two shots 300 ms apart; succeeds when they differ.
animating() {
  shot "$work/a.png"; sleep 0.3; shot "$work/b.png"
  ! cmp -s <(convert "$work/a.png" rgb:-) <(convert "$work/b.png" rgb:-)
}

"$binary" --folder "$app" > "$work/app.log" 2>&1 &
app_pid=$!
wait_for 10 icon_shown || fail "no tray icon"
win=$(icon_window)
read -r x y w h < <(icon_geometry "$win")
echo "tray icon $win at $x,$y ${w}x$h"

# The first cycle finds the waiting mail; the icon animates.
found=""
for _ in $(seq 1 30); do animating && { found=1; break; }; done
[ -n "$found" ] || fail "the icon does not animate with mail waiting"

# Right click: the menu opens; the fourth item is "多重演奏をしない".
cx=$((x + w / 2)); cy=$((y + h / 2))
# The popup menu: a viewable window of the program, taller than any icon.
menu_open() { [ -n "$(xdotool search --onlyvisible --classname '^kitemail$' 2>/dev/null |
  while read -r m; do xwininfo -id "$m" | awk '/Height:/{exit !($2 > 100)}' && echo "$m"; done)" ]; }
menu_closed() { ! menu_open; }
xdotool mousemove "$cx" "$cy" click 3
wait_for 5 menu_open || fail "no menu after a right click"
xdotool key Down Down Down Down Return
wait_for 5 menu_closed || fail "the menu stayed open"
wait_for 5 grep -q '^NoDuplic=1' "$app/kitemail.ini" || fail "the option was not saved as on"
# And once more: off again. Qt takes a press on the icon right after its menu closed as part of
# that closing, so wait a moment as a user would.
sleep 0.5
xdotool mousemove "$cx" "$cy" click 3
wait_for 5 menu_open || fail "no menu after the second right click"
xdotool key Down Down Down Down Return
wait_for 5 grep -q '^NoDuplic=0' "$app/kitemail.ini" || fail "the option was not saved as off"

# Double click: the mail program runs in the application folder with its signals unblocked, and
# the animation stops.
xdotool mousemove "$cx" "$cy" click --repeat 2 --delay 80 1
wait_for 5 test -s "$MAILER_OUT" || fail "the mail program did not run"
grep -q '^args: --inbox$' "$MAILER_OUT" || fail "mail program arguments: $(cat "$MAILER_OUT")"
grep -q "^cwd: $app\$" "$MAILER_OUT" || fail "mail program folder: $(cat "$MAILER_OUT")"
grep -q '^SigBlk:[[:space:]]*0*$' "$MAILER_OUT" || fail "mail program signals: $(cat "$MAILER_OUT")"
sleep 0.4
! animating || fail "the icon still animates after the double click"
xdotool mousemove 10 10  # off the icon, so no board or tooltip covers it

# A second start on the same folder ends at once, with status 0 and no second icon.
start=$(now_ms)
timeout 5 "$binary" --folder "$app" > "$work/second.log" 2>&1 || fail "second start: status $?"
elapsed=$(( $(now_ms) - start ))
[ "$elapsed" -lt 2000 ] || fail "the second start took $elapsed ms"
[ ! -s "$work/second.log" ] || fail "the second start said: $(cat "$work/second.log")"
[ "$(xdotool search --classname '^kitemail$' | wc -l)" -le 3 ] || fail "a second icon appeared"

# "終了": the last item. The icon goes and the program ends with status 0 within a second.
xdotool mousemove "$cx" "$cy" click 3
wait_for 5 menu_open || fail "no menu for quitting"
xdotool key Up Return
expect_exit 1500 "quitting"
! icon_shown || fail "the icon stayed in the tray"

# SIGTERM during the first cycle: the same orderly end.
"$binary" --folder "$app" >> "$work/app.log" 2>&1 &
app_pid=$!
wait_for 10 icon_shown || fail "no tray icon at the second run"
kill -TERM "$app_pid"
expect_exit 1000 "SIGTERM"
no_windows() { [ -z "$(xdotool search --classname '^kitemail$' 2>/dev/null)" ]; }
wait_for 2 no_windows ||
  fail "windows stayed after SIGTERM"
echo "app e2e passed"
