#!/usr/bin/env bash
# Installs every Debian package the build, the tests, the demo and the visual
# checks need. Does nothing when they are all present already.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config clang-format
  libgtest-dev libbenchmark-dev
  qt6-base-dev qt6-base-private-dev qt6-charts-dev libqt6opengl6-dev qt6-translations-l10n
  libpoco-dev
  libqpdf-dev qpdf
  fonts-ipafont-gothic fonts-ipafont-mincho
  xvfb xauth xdotool poppler-utils imagemagick
  dbus-daemon at-spi2-core libglib2.0-bin python3-pyatspi
  librsvg2-bin desktop-file-utils appstream dpkg-dev file
  hledger ledger
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
