#!/bin/bash
# Installs what is missing, builds and runs Kestrion. Without a display it prints the sample card's sheet to a PDF.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh --target kestrion_main
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  out="$PWD/kestrion-sample-sheet.pdf"
  echo "No display found: printing the sample card's sheet to $out"
  build/src/kestrion --print-pdf "$out" data/saved/Sample.QLF
  echo "Wrote $out"
else
  exec build/src/kestrion "$@"
fi
