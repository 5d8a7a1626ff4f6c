#!/bin/bash
# Installs the Debian packages Kestrion needs to build, run and test, when any is missing.
set -euo pipefail
PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-svg-dev libqt6svg6-dev qt6-image-formats-plugins libgl-dev
  libjpeg62-turbo-dev libjpeg-turbo-progs libuemf-dev
  libgtest-dev libbenchmark-dev
  fonts-liberation fonts-wine fonts-urw-base35 fonts-opensymbol
  xvfb xauth poppler-utils
  libqrencode-dev zbar-tools libqpdf-dev
  desktop-file-utils appstream ccache
)
PACKAGES+=("$@")
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
