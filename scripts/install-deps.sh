#!/usr/bin/env bash
# Installs the Debian 12 packages the program needs to build, run and test.
# Only packages that are missing are installed, so a second run costs nothing.
set -euo pipefail

packages=(
  # toolchain
  g++ cmake ninja-build pkg-config
  # Qt 6: widgets, printing, sound; the X11 platform plugin and SVG icons
  qt6-base-dev qt6-multimedia-dev qt6-qpa-plugins libqt6svg6 libgl-dev
  # encrypted data files, password hashing and the file cipher
  libsqlcipher-dev libsodium-dev
  # Chinese fonts for screen and print (Noto CJK: 黑体 and 宋体 with real bold faces)
  fonts-noto-cjk fonts-wqy-zenhei fonts-arphic-uming fonts-arphic-ukai
  # the build's copies of the Noto CJK faces whose PDF text reads back right
  python3-fonttools
  # the print tests read the PDFs back (pdftotext) and render them (pdftoppm)
  poppler-utils
  # Qt's own Chinese texts (message-box buttons, print dialogs)
  qt6-translations-l10n
  # sound codecs for WAV, MP3 and MIDI
  gstreamer1.0-plugins-good gstreamer1.0-plugins-bad timgm6mb-soundfont
  # icon theme of the tool bar
  adwaita-icon-theme
  # screens with a window manager (openbox, xfwm4) and desktop panels for the window-fit
  # test (the panel is a dock window made with python3-xlib; xprop reads the
  # root window's properties)
  xvfb openbox xfwm4 xdotool python3-xlib x11-utils
  # xfwm4 quits without a session bus: the test starts it under dbus-run-session
  dbus-daemon
  # the window-fit scenario asks the X server where each window is (libxcb)
  libxcb1-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
