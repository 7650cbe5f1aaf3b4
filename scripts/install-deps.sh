#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Ombrix need,
# when any of them is missing.
set -euo pipefail
packages=(g++ cmake ninja-build ccache pkg-config googletest libgtest-dev libbenchmark-dev)
# A fast linker: the test tree links some sixty large sanitized executables.
packages+=(mold)
# The side-by-side timing of the script machine against Lua (bench/compare_lua.sh).
packages+=(lua5.4 time)
# The fuzz harnesses (libFuzzer comes with clang).
packages+=(clang)
# The Qel lexer and parser are generated at build time.
packages+=(flex bison)
# The game window and OpenGL (loaded at run time; Mesa renders without a GPU).
packages+=(libsdl2-dev libgl1 libgl1-mesa-dri)
# The game in a real X window under a virtual X server, driven by real input events (tests).
packages+=(xvfb xdotool)
# Sound effects (OpenAL Soft) and MIDI music (FluidSynth with the General MIDI SoundFont).
packages+=(libopenal-dev)
packages+=(libfluidsynth-dev fluid-soundfont-gm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
