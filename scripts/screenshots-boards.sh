#!/usr/bin/env bash
# Screenshots of the three built-in notification boards with a few Japanese lines on them, taken
# under Xvfb and cropped to the board: docs/screenshots/board-<name>.png.
#   scripts/screenshots-boards.sh [PATH/TO/board_demo]   (default: builds it in build-shots)
set -euo pipefail
cd "$(dirname "$0")/.."
demo=${1:-}
if [ -z "$demo" ]; then
  cmake -S . -B build-shots -G Ninja -DCMAKE_BUILD_TYPE=Release -DKITEMAIL_BENCH=OFF >/dev/null
  cmake --build build-shots --target board_demo -j2 >/dev/null
  demo=build-shots/tests/desktop/board_demo
fi
demo=$(realpath "$demo")
. tests/desktop/e2e/desktop_session.sh
work=$(mktemp -d)
demo_pid=""
trap '[ -n "$demo_pid" ] && kill "$demo_pid" 2>/dev/null; desktop_session_stop; rm -rf "$work"' EXIT
mkdir -p docs/screenshots

desktop_session_start "$work" bottom
root="#305080"
xsetroot -solid "$root"
for board in LeathercBoard:W BlackBoard:B CarolBoard:W; do
  name=${board%%:*}
  # The colours the check cycle gives each kind of line on a dark-text (W) or light-text board.
  if [ "${board##*:}" = W ]; then pop=0000aa web=00aa00 closing=a020a0; else
    pop=00cccc web=cccc00 closing=d0dddd; fi
  "$demo" --skin "$name" --times 500,60000,500 \
    --line "${pop}taro@pop.example.jp" \
    --line "${pop}さくら@mail.example.ne.jp" \
    --line "${web}hanako.yamada" \
    --line "${closing}にメールが届いています" >"$work/$name.log" 2>&1 &
  demo_pid=$!
  wait_for 10 grep -q '^out' "$work/$name.log"
  read -r _ x y w h < <(grep '^out' "$work/$name.log")
  # The background that shows through the see-through corners becomes transparent.
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "$work/shot.png"
  convert "$work/shot.png" -transparent "$root" "docs/screenshots/board-$name.png"
  kill "$demo_pid"
  wait "$demo_pid" 2>/dev/null || true
  demo_pid=""
  echo "docs/screenshots/board-$name.png"
done
