#!/usr/bin/env bash
# Figures of the desktop program on a private X display with a tray (Xvfb, openbox, trayer):
#  1. time from start to the tray icon being shown (median of 5 starts; the first cycle runs
#     on its own thread and is not waited for);
#  2. resident memory when idle;
#  3. wake-ups per minute when idle with no waiting mail: voluntary context switches of all the
#     program's threads over 60 s.
# Goals: under 0.5 s, under 60 MiB, 0.
#   scripts/bench-desktop.sh [KITEMAIL_BINARY]     (default: build-release/src/desktop/kitemail)
set -euo pipefail
cd "$(dirname "$0")/.."
source tests/desktop/e2e/desktop_session.sh

binary=${1:-}
if [ -z "$binary" ]; then
  cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKITEMAIL_TESTS=OFF \
    -DKITEMAIL_BENCH=OFF >/dev/null
  cmake --build build-release --target kitemail >/dev/null
  binary=build-release/src/desktop/kitemail
fi
binary=$(realpath "$binary")
idle_seconds=${IDLE_SECONDS:-60}

work=$(mktemp -d /tmp/kitemail-bench-desktop-XXXXXX)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; desktop_session_stop; rm -rf "$work"' EXIT
desktop_session_start "$work"
mkdir -p "$work/app"
printf 'Notify=1\r\nInterval=3\r\n' > "$work/app/kitemail.ini"  # no accounts: no mail waits

icon_shown() { [ -n "$(xdotool search --onlyvisible --classname '^kitemail$' 2>/dev/null)" ]; }
now_ns() { date +%s%N; }

times=()
for _ in 1 2 3 4 5; do
  start=$(now_ns)
  "$binary" --folder "$work/app" 2>/dev/null &
  pid=$!
  until icon_shown; do sleep 0.005; done
  times+=($(( ($(now_ns) - start) / 1000000 )))
  kill -TERM "$pid"; wait "$pid" || true; pid=""
  sleep 0.2
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "start to tray icon: median ${sorted[2]} ms (runs: ${times[*]} ms; goal < 500)"

"$binary" --folder "$work/app" 2>/dev/null &
pid=$!
wait_for 10 icon_shown
sleep 3  # the first cycle has ended; the program waits for timer 1
switches() { cat /proc/"$pid"/task/*/status | awk '/^voluntary_ctxt_switches/{s+=$2} END{print s}'; }
rss_kib=$(awk '/^VmRSS/{print $2}' /proc/"$pid"/status)
echo "idle resident memory: $(( rss_kib / 1024 )) MiB ($rss_kib KiB; goal < 60 MiB)"
before=$(switches)
sleep "$idle_seconds"
after=$(switches)
echo "idle wake-ups: $(( (after - before) * 60 / idle_seconds )) per minute over ${idle_seconds} s" \
  "($(ls /proc/"$pid"/task | wc -l) threads; goal 0)"
