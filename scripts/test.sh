#!/bin/bash
# Installs what is missing, builds everything and runs the test suite (as root also against a throw-away print queue).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$(pwd)"
EXTRA=()
if [ "$(id -u)" -eq 0 ] && [ ! -x /usr/sbin/cupsd ]; then
  EXTRA+=(cups)
fi
scripts/deps.sh "${EXTRA[@]}"
scripts/build.sh
if [ "$(id -u)" -eq 0 ]; then
  QUEUE_DIR="$(mktemp -d)"
  trap '"$ROOT/scripts/cups-test-queue.sh" stop; rm -rf "$QUEUE_DIR"' EXIT
  if scripts/cups-test-queue.sh start "$QUEUE_DIR"; then
    export KESTRION_TEST_QUEUE_OUTPUT="$QUEUE_DIR/out.prn"
  else
    echo "No test print queue could be started: the print queue tests are skipped."
  fi
fi
cd build
QT_QPA_PLATFORM=offscreen KESTRION_PPI=96 ctest --output-on-failure -j2
