#!/bin/bash
# Installs what is missing, builds and runs Kestrion. Without a display it prints the sample card's sheet to a PDF.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh --target kestrion_main
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  out="$PWD/kestrion-demo.png"
  echo "No display found: writing a picture of the main window to $out"
  QT_QPA_PLATFORM=offscreen build/src/kestrion --demo "$out" "$@"
  echo "Wrote $out"
else
  exec build/src/kestrion "$@"
fi
