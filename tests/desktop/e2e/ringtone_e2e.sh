#!/usr/bin/env bash
# Ringtones through the desktop ringer on a private PulseAudio server with a null sink:
#  1. a WAV ringtone shows as a stream after StartRingtone and is gone after PlayTo;
#  2. with Feedin the output volume drops to 0 %, climbs, and ends at the volume set before;
#  3. SIGTERM in the middle of a fade sets that volume back.
# Prints the figures: StartRingtone to the stream being visible, and the player's CPU while a
# ringtone plays against idle.
#   ringtone_e2e.sh RINGER_DEMO
set -euo pipefail
demo=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=desktop_session.sh
source "$here/desktop_session.sh"

work=$(mktemp -d)
demo_pid=""
cleanup() {
  if [ -n "$demo_pid" ]; then kill "$demo_pid" 2>/dev/null || true; wait "$demo_pid" 2>/dev/null || true; fi
  desktop_session_stop
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; for f in "$work"/*.out "$work"/*.err; do echo "--- $f"; cat "$f"; done >&2; exit 1; }
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
streams() { pactl list short sink-inputs | grep -c . || true; }
has_stream() { [ "$(streams)" -ge 1 ]; }
playing_streams() { pactl list sink-inputs | grep -c 'Corked: no' || true; }
no_stream() { [ "$(streams)" -eq 0 ]; }
volume() { pactl get-sink-volume @DEFAULT_SINK@ | grep -o '[0-9]*%' | head -1 | tr -d %; }
said() { awk -v w="$1" '$1 == w { print $2; exit }' "$2"; }
# run_demo NAME ARGS...: starts the ringer in the background, output in $work/NAME.out
run_demo() {
  local name=$1; shift
  "$demo" "$@" >"$work/$name.out" 2>"$work/$name.err" &
  demo_pid=$!
}
finish_demo() {
  local code=0
  wait "$demo_pid" || code=$?
  demo_pid=""
  return "$code"
}
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

sound_server_start "$work"
sox -q -n -r 44100 -c 2 "$work/tone.wav" synth 30 sine 440 vol 0.3

# 1. The stream comes with StartRingtone and goes at PlayTo (3 s to 5 s of the file).
run_demo play "$work/tone.wav" 3 5 30 0 1 --exit-when-done
wait_for 10 grep -q '^start' "$work/play.out" || fail "the ringer did not start"
start=$(said start "$work/play.out")
# The stream shows (corked) as soon as the file is opened, and uncorks when it plays.
visible=""
until [ "$(playing_streams)" -ge 1 ]; do
  [ -z "$visible" ] && has_stream && visible=$(now_ms)
  kill -0 "$demo_pid" 2>/dev/null || fail "the ringer exited before any stream played"
  [ $(( $(now_ms) - start )) -lt 5000 ] || fail "no stream played within 5 s"
  sleep 0.005
done
playing=$(now_ms)
[ -n "$visible" ] || visible=$playing
wait_for 10 grep -q '^result' "$work/play.out" || fail "StartRingtone did not return"
grep -q '^result 0' "$work/play.out" || fail "StartRingtone did not return 0"
echo "figure: stream visible $(( visible - start )) ms, playing $(( playing - start )) ms after StartRingtone"
wait_for 15 grep -q '^ended' "$work/play.out" || fail "the ringtone never ended"
ended=$(said ended "$work/play.out")
echo "ringtone 3 s..5 s ended $(( ended - start )) ms after StartRingtone"
(( ended - start >= 1900 && ended - start <= 5000 )) || fail "ended after $(( ended - start )) ms"
wait_for 3 no_stream || fail "the stream outlived PlayTo"
finish_demo || fail "the ringer failed"

# 2. The fade: 0 % at the start, rising, and at the saved 20 % in the end (20 steps of 250 ms).
pactl set-sink-volume @DEFAULT_SINK@ 20%
run_demo fade "$work/tone.wav" 0 30 30 1 1
wait_for 10 grep -q '^result' "$work/fade.out" || fail "the ringer did not start"
first=$(volume)
echo "volume right after the start: $first %"
(( first <= 1 )) || fail "the fade started at $first %"
samples=()
for _ in 1 2 3 4 5 6; do sleep 0.5; samples+=("$(volume)"); done
echo "volume every 0.5 s: ${samples[*]}"
for i in $(seq 1 $(( ${#samples[@]} - 1 ))); do
  (( samples[i] >= samples[i - 1] )) || fail "the volume fell during the fade"
done
(( samples[0] > first && samples[0] < 20 )) || fail "the volume did not climb"
wait_for 10 grep -q '^fade-done' "$work/fade.out" || fail "the fade never ended"
[ "$(volume)" -eq 20 ] || fail "the fade ended at $(volume) %, not 20 %"
sleep 0.6
[ "$(volume)" -eq 20 ] || fail "the volume moved after the fade"

# Figure: the player's CPU over 4 s while the ringtone plays, then idle after it has stopped.
ticks=$(getconf CLK_TCK)
a=$(cpu_ticks "$demo_pid"); sleep 4; b=$(cpu_ticks "$demo_pid")
kill -TERM "$demo_pid"; finish_demo || fail "the ringer did not quit on SIGTERM"
run_demo idle "$work/tone.wav" 0 30 30 0 0
wait_for 10 grep -q '^result 0' "$work/idle.out" || fail "the idle ringer did not start"
sleep 1
c=$(cpu_ticks "$demo_pid"); sleep 4; d=$(cpu_ticks "$demo_pid")
no_stream || fail "AudioON 0 played"
kill -TERM "$demo_pid"; finish_demo || fail "the idle ringer did not quit on SIGTERM"
echo "figure: CPU playing $(( (b - a) * 1000 / ticks / 4 )) ms/s, idle $(( (d - c) * 1000 / ticks / 4 )) ms/s"

# 3. SIGTERM one second into a fade towards 60 %: the volume goes back to 60 %.
pactl set-sink-volume @DEFAULT_SINK@ 60%
run_demo quit "$work/tone.wav" 0 30 30 1 1
wait_for 10 grep -q '^result' "$work/quit.out" || fail "the ringer did not start"
sleep 1
mid=$(volume)
echo "volume one second into the fade: $mid %"
(( mid < 60 )) || fail "no fade was running"
kill -TERM "$demo_pid"
finish_demo || fail "the ringer did not quit cleanly on SIGTERM"
[ "$(volume)" -eq 60 ] || fail "after SIGTERM the volume is $(volume) %, not 60 %"
no_stream || fail "a stream outlived the ringer"
echo "PASS"
