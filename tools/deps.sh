#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, test and run, when any
# is missing. Sourced by ./run and ./test.
VORLA_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev libxcb1-dev qt6-translations-l10n
  libsdl2-mixer-dev libfluidsynth-dev libflac-dev libfontconfig-dev timgm6mb-soundfont
  fonts-arphic-uming fonts-lato
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  sox
  xvfb xdotool
)

# What tools/screenshot needs besides: an X server, a window manager, xprop
# and xrdb.
VORLA_DESKTOP_PACKAGES=(xvfb openbox x11-utils x11-xserver-utils)

# What bench/sound_cost.sh needs besides: an X server and xdotool.
VORLA_BENCH_PACKAGES=(xvfb xdotool)

# Installs the packages given, or VORLA_PACKAGES.
vorla_install_deps() {
  local missing=()
  local p
  local wanted=("$@")
  [ ${#wanted[@]} -eq 0 ] && wanted=("${VORLA_PACKAGES[@]}")
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq || return 1
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
