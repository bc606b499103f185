#!/usr/bin/env bash
# End-to-end test of the notification board on a real X display (Xvfb, openbox, trayer):
#  - with the panel at the bottom, the board comes out at the bottom right of the work area,
#    just above the panel; the screenshot shows the skin with see-through corners where its
#    pixels are magenta, and the lines in their colours; about 4 s later it has gone;
#  - with the panel on the left, it grows rightward from the work area's left edge.
# Usage: board_e2e.sh PATH/TO/board_demo
set -euo pipefail
demo=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/desktop_session.sh"
work=$(mktemp -d)
trap 'desktop_session_stop; rm -rf "$work"' EXIT

root_colour="#305080"
fail() { echo "FAIL: $*" >&2; exit 1; }

# The work area as "X Y W H" (the window manager's _NET_WORKAREA, first desktop).
work_area() {
  xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g' | awk '{print $1, $2, $3, $4}'
}

# Checks pixels of screenshot $1 with Python: the remaining arguments are checks of the form
# X,Y=root (the root background shows), X,Y=skin (anything else), X0,Y0,X1,Y1~RRGGBB (a pixel
# close to that colour lies in the rectangle).
check_pixels() {
  /usr/bin/python3 - "$root_colour" "$@" <<'PY'
import sys
from PIL import Image
root = tuple(int(sys.argv[1][i:i + 2], 16) for i in (1, 3, 5))
image = Image.open(sys.argv[2]).convert("RGB")
bad = []
for check in sys.argv[3:]:
    if "~" in check:
        box, hexcolour = check.split("~")
        x0, y0, x1, y1 = map(int, box.split(","))
        want = tuple(int(hexcolour[i:i + 2], 16) for i in (0, 2, 4))
        found = any(sum(abs(a - b) for a, b in zip(image.getpixel((x, y)), want)) < 90
                    for y in range(y0, y1) for x in range(x0, x1))
        if not found:
            bad.append(f"no {hexcolour} in {box}")
    else:
        point, what = check.split("=")
        x, y = map(int, point.split(","))
        pixel = image.getpixel((x, y))
        if (pixel == root) != (what == "root"):
            bad.append(f"{point} is {pixel}, expected {what}")
for b in bad:
    print("FAIL:", b, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
}

# --- panel at the bottom ---------------------------------------------------------------------
desktop_session_start "$work" bottom
xsetroot -solid "$root_colour"
wait_for 5 bash -c "xprop -root _NET_WORKAREA | grep -qv ' 768\$'" || true
read -r wx wy ww wh < <(work_area)
(( wy + wh < 768 )) || fail "the panel takes no space: work area $wx $wy $ww $wh"

start=$(date +%s%N)
"$demo" --skin LeathercBoard --line "0000aauser@example.jp" --line "ff0000REDREDRED" \
  --line "zzzzzz0000aa still red" --line "00aa00GREENGREEN" >"$work/bottom.log" 2>&1 &
demo_pid=$!
wait_for 5 grep -q '^out' "$work/bottom.log" || fail "the board did not come out: $(cat "$work/bottom.log")"
import -window root "$work/bottom.png"
read -r _ bx by bw bh < <(grep '^out' "$work/bottom.log")
echo "work area $wx $wy $ww $wh, board $bx $by $bw $bh"
(( bx + bw == wx + ww && by + bh == wy + wh && bw == 220 && bh == 120 )) ||
  fail "the board is not at the bottom right of the work area"
# Corners of the leather skin are magenta: the root background shows through them; the middle
# and the text lines show the skin and the colours of their lines (the third line's colour
# cannot be read, so it stays red).
tx=$((bx + 10)) ty=$((by + 20))
check_pixels "$work/bottom.png" \
  "$bx,$by=root" "$((bx + bw - 1)),$by=root" "$bx,$((by + bh - 1))=root" \
  "$((bx + bw - 1)),$((by + bh - 1))=root" "$((bx + 110)),$((by + 60))=skin" \
  "$((bx - 1)),$((by + 60))=root" "$((bx + 110)),$((by - 1))=root" \
  "$tx,$((ty + 9)),$((tx + 200)),$((ty + 22))~ff0000" \
  "$tx,$((ty + 23)),$((tx + 200)),$((ty + 36))~ff0000" \
  "$tx,$((ty + 36)),$((tx + 200)),$((ty + 50))~00aa00" ||
  fail "screenshot $(cp "$work/bottom.png" /tmp/board_e2e_bottom.png; echo /tmp/board_e2e_bottom.png)"

wait "$demo_pid" || fail "board_demo failed: $(cat "$work/bottom.log")"
elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
grep '^done' "$work/bottom.log"
(( elapsed_ms > 3500 && elapsed_ms < 8000 )) || fail "the board went after $elapsed_ms ms"
import -window root "$work/gone.png"
check_pixels "$work/gone.png" "$((bx + 110)),$((by + 60))=root" "$((bx + 20)),$((by + 100))=root" ||
  fail "the board is still on the screen"
desktop_session_stop

# --- panel on the left -----------------------------------------------------------------------
desktop_session_start "$work" left
xsetroot -solid "$root_colour"
wait_for 5 bash -c "xprop -root _NET_WORKAREA | grep -qv '= 0, 0'" || true
read -r wx wy ww wh < <(work_area)
(( wx > 0 )) || fail "the panel on the left takes no space: work area $wx $wy $ww $wh"
"$demo" --skin BlackBoard --line "ffff00left" --times 500,300,500 >"$work/left.log" 2>&1 ||
  fail "board_demo failed: $(cat "$work/left.log")"
# While it comes out, its left edge stays at the work area's left edge and it grows rightward.
read -r first_x first_w < <(awk '$1 == "frame" {print $3, $5; exit}' "$work/left.log")
read -r _ bx by bw bh < <(grep '^out' "$work/left.log")
echo "work area $wx $wy $ww $wh, first frame x $first_x w $first_w, board $bx $by $bw $bh"
(( first_x == wx && first_w < 220 && bx == wx && bw == 220 && by + bh == wy + wh )) ||
  fail "the board did not grow rightward from the work area's left edge"
awk -v x="$wx" '$1 == "frame" && $3 != x {exit 1}' "$work/left.log" ||
  fail "the board's left edge moved"
echo "PASS"
