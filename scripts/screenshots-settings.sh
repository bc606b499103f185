#!/usr/bin/env bash
# Screenshot of the settings window with its Japanese labels, taken under Xvfb with a window
# manager, into docs/screenshots/settings.png; prints the time the window took to open (command
# to first paint), first in a fresh program and then reopened.
#   scripts/screenshots-settings.sh [PATH/TO/settings_demo]   (default: builds it in build-shots)
set -euo pipefail
cd "$(dirname "$0")/.."
demo=${1:-}
if [ -z "$demo" ]; then
  cmake -S . -B build-shots -G Ninja -DCMAKE_BUILD_TYPE=Release -DKITEMAIL_BENCH=OFF >/dev/null
  cmake --build build-shots --target settings_demo -j2 >/dev/null
  demo=build-shots/tests/desktop/settings_demo
fi
demo=$(realpath "$demo")
. tests/desktop/e2e/desktop_session.sh
work=$(mktemp -d)
trap 'desktop_session_stop; rm -rf "$work"' EXIT
mkdir -p docs/screenshots

desktop_session_start "$work" bottom
xsetroot -solid "#305080"
[ -n "$(fc-list IPAGothic)" ] || echo "warning: IPAGothic is not installed" >&2
timeout 30 "$demo" "$work" --opens 5 --shot docs/screenshots/settings.png | tee "$work/demo.log"
echo "docs/screenshots/settings.png"
