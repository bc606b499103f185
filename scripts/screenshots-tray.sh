#!/usr/bin/env bash
# A screenshot of the program's icon in a tray panel (trayer at the bottom right) with its menu
# open, taken under Xvfb and cropped to the panel's corner and the menu:
# docs/screenshots/tray-menu.png. The one account is checked against a loopback POP3 stub with an
# empty mailbox, so the icon is the idle one and no board comes out.
#   scripts/screenshots-tray.sh [PATH/TO/kitemail]   (default: builds it in build-shots)
set -euo pipefail
cd "$(dirname "$0")/.."
binary=${1:-}
if [ -z "$binary" ]; then
  cmake -S . -B build-shots -G Ninja -DCMAKE_BUILD_TYPE=Release -DKITEMAIL_BENCH=OFF >/dev/null
  cmake --build build-shots --target kitemail -j2 >/dev/null
  binary=build-shots/src/desktop/kitemail
fi
binary=$(realpath "$binary")
. tests/desktop/e2e/desktop_session.sh
work=$(mktemp -d)
app_pid=""
stub_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null || true
  [ -n "$stub_pid" ] && kill "$stub_pid" 2>/dev/null && wait "$stub_pid" 2>/dev/null || true
  desktop_session_stop
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir -p docs/screenshots

# An empty POP3 mailbox on loopback; the port goes to the file once it listens.
python3 - "$work/port" <<'PY' &
import socket, sys, threading
server = socket.socket()
server.bind(("127.0.0.1", 0))
server.listen()
open(sys.argv[1], "w").write(str(server.getsockname()[1]))
def serve(conn):
    with conn, conn.makefile("rb") as lines:
        conn.sendall(b"+OK ready\r\n")
        for line in lines:
            command = line.split(b" ")[0].strip().upper()
            if command in (b"UIDL", b"LIST"):
                conn.sendall(b"+OK\r\n.\r\n")
            elif command == b"STAT":
                conn.sendall(b"+OK 0 0\r\n")
            else:
                conn.sendall(b"+OK\r\n")
            if command == b"QUIT":
                return
while True:
    conn, _ = server.accept()
    conn.settimeout(10)
    threading.Thread(target=serve, args=(conn,), daemon=True).start()
PY
stub_pid=$!
wait_for 5 test -s "$work/port" || fail "the POP3 stub did not start"

# Two junk options on, so the menu shows its check marks.
app=$work/app
mkdir -p "$app"
python3 - "$app/kitemail.ini" "$(cat "$work/port")" <<'PY'
import sys
path, port = sys.argv[1:3]
ini = ("Notify=0\r\nInterval=3\r\nDelJunkMsg=1\r\nDelKeywordMsg=1\r\n"
       "Server00=127.0.0.1\r\nPort00=%s\r\nServType00=0\r\nUser00=taro\r\nPasswd00=%s\r\n"
       % (port, "".join("x" + c for c in "password")))
open(path, "wb").write(ini.encode("cp932"))
PY

# The desktop: as the end-to-end tests have it, but with a dark panel along the right part of the
# bottom edge, so that the panel shows in the picture.
n=$(_free_display) || fail "no free X display"
Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
_session_pids+=($!)
export DISPLAY=":$n"
wait_for 10 xdpyinfo || fail "Xvfb did not start"
panel_width=300
xsetroot -solid "#305080"
openbox >"$work/openbox.log" 2>&1 &
_session_pids+=($!)
sleep 0.3
trayer --edge bottom --align right --SetDockType true --SetPartialStrut true --height 32 \
  --widthtype pixel --width "$panel_width" --transparent true --alpha 0 --tint 0x2b2f36 \
  >"$work/trayer.log" 2>&1 &
_session_pids+=($!)
wait_for 10 xprop -root _NET_SYSTEM_TRAY_S0 || fail "no tray"
"$binary" --folder "$app" >"$work/app.log" 2>&1 &
app_pid=$!

# The icon: a viewable window of the program of at least 10 pixels; the menu: one taller than 100.
window_where() {
  local w
  for w in $(xdotool search --onlyvisible --classname '^kitemail$' 2>/dev/null); do
    xwininfo -id "$w" | awk "/Height:/{exit !(\$2 $1)}" && { echo "$w"; return 0; }
  done
  return 1
}
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'
}
wait_for 10 window_where ">= 10 && \$2 < 100" || fail "no tray icon: $(cat "$work/app.log")"
read -r ix iy iw ih < <(geometry "$(window_where ">= 10 && \$2 < 100")")
sleep 1  # the first check ends; the icon stays the idle one
xdotool mousemove $((ix + iw / 2)) $((iy + ih / 2)) click 3
wait_for 5 window_where "> 100" || fail "no menu"
sleep 0.3  # the menu's fade-in, if any
read -r mx my mw mh < <(geometry "$(window_where "> 100")")
import -window root "$work/shot.png"

# The crop: the menu and the panel's left end, with a margin of the background, down to the
# screen's bottom right corner.
margin=16
left=$(( (mx < 1024 - panel_width ? mx : 1024 - panel_width) - margin ))
top=$(( my - margin ))
width=$(( 1024 - left ))
height=$(( 768 - top ))
convert "$work/shot.png" -crop "${width}x${height}+${left}+${top}" +repage \
  docs/screenshots/tray-menu.png
echo "docs/screenshots/tray-menu.png: menu at $mx,$my ${mw}x$mh, icon at $ix,$iy ${iw}x$ih"
