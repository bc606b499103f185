#!/usr/bin/env bash
# Installs the Debian 12 packages needed to build and test Kitemail. Quick and quiet when
# everything is already there; safe to run again.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config python3
  libgtest-dev libgmock-dev libbenchmark-dev
  libssl-dev openssl
  clang libclang-rt-14-dev clang-format
  dovecot-core dovecot-pop3d
  apache2
  dpkg-dev lintian file
  # the desktop program, and an X display with a tray for its end-to-end tests
  qt6-base-dev qt6-multimedia-dev libasound2-dev
  xvfb xauth trayer xdotool x11-utils x11-xserver-utils imagemagick openbox fonts-ipafont-gothic
  # ringtones: GStreamer players (MIDI through fluidsynth and a General MIDI soundfont; WMA needs
  # ugly and libav), and a private sound server, its ALSA plugins and tools for the tests
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
  gstreamer1.0-plugins-ugly gstreamer1.0-libav gstreamer1.0-pulseaudio timgm6mb-soundfont
  pulseaudio pulseaudio-utils libasound2-plugins alsa-utils sox ffmpeg
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
