# Shell functions for the desktop program's end-to-end tests: a private X display with a window
# manager and a tray, and a private PulseAudio server with a null sink. Everything started here
# is stopped by desktop_session_stop (call it from an EXIT trap).
#   desktop_session_start WORKDIR [EDGE]   Xvfb 1024x768 + openbox + trayer at EDGE
#                                          (bottom|top|left|right, default bottom); exports DISPLAY
#   sound_server_start WORKDIR             exports PULSE_SERVER, XDG_RUNTIME_DIR; sink "test_sink"
#   desktop_session_stop
#   wait_for TIMEOUT_S COMMAND...          polls COMMAND every 50 ms until it succeeds

_session_pids=()

wait_for() {
  local timeout=$1; shift
  local end=$(( $(date +%s%N) / 1000000 + timeout * 1000 ))
  until "$@" >/dev/null 2>&1; do
    (( $(date +%s%N) / 1000000 > end )) && return 1
    sleep 0.05
  done
}

_free_display() {
  local n
  for n in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { echo "$n"; return; }
  done
  return 1
}

desktop_session_start() {
  local work=$1 edge=${2:-bottom} n align=right
  n=$(_free_display) || { echo "no free X display" >&2; return 1; }
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  _session_pids+=($!)
  export DISPLAY=":$n"
  wait_for 10 xdpyinfo || { echo "Xvfb did not start" >&2; return 1; }
  openbox >"$work/openbox.log" 2>&1 &
  _session_pids+=($!)
  sleep 0.3
  [ "$edge" = left ] || [ "$edge" = right ] && align=bottom
  trayer --edge "$edge" --align "$align" --SetDockType true --SetPartialStrut true \
    --widthtype request --height 32 --transparent false >"$work/trayer.log" 2>&1 &
  _session_pids+=($!)
  wait_for 10 xprop -root _NET_SYSTEM_TRAY_S0 || true
  sleep 0.3
}

sound_server_start() {
  local work=$1
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -p "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  export HOME="${HOME:-$work}"
  pulseaudio --daemonize=no --exit-idle-time=-1 -n \
    -L "module-null-sink sink_name=test_sink" -L module-native-protocol-unix \
    --log-level=error >"$work/pulse.log" 2>&1 &
  _session_pids+=($!)
  wait_for 10 pactl info || { echo "pulseaudio did not start" >&2; return 1; }
  pactl set-default-sink test_sink
}

desktop_session_stop() {
  local pid
  for pid in "${_session_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${_session_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  _session_pids=()
}
