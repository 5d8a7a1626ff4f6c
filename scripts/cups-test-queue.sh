#!/bin/bash
# Starts a throw-away CUPS print queue that prints into a file (for the print tests) and removes it again.
#   scripts/cups-test-queue.sh start DIR   queue "KestrionTest" printing into DIR/out.prn, made the default
#   scripts/cups-test-queue.sh stop        removes the queue, stops the cupsd it started, restores the config
set -euo pipefail

QUEUE=KestrionTest
PPD=lsb/usr/cupsfilters/Generic-PDF_Printer-PDF.ppd
CONF=/etc/cups/cups-files.conf
STATE="${TMPDIR:-/tmp}/kestrion-cups-test-queue"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

usage() {
  echo "usage: $0 start DIR | stop" >&2
  exit 2
}

ensure_cups() {
  if [ ! -x /usr/sbin/cupsd ] || ! command -v lpadmin >/dev/null; then
    echo "Installing cups"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends cups >/dev/null
  fi
}

allow_file_device() {
  if ! grep -qE '^[[:space:]]*FileDevice[[:space:]]+Yes' "$CONF"; then
    echo 'FileDevice Yes' | $SUDO tee -a "$CONF" >/dev/null
    touch "$STATE/added-file-device"
  fi
}

scheduler_running() { lpstat -r 2>/dev/null | grep -q "scheduler is running"; }

start_scheduler() {
  if scheduler_running; then
    return
  fi
  $SUDO mkdir -p /run/cups
  # Foreground mode in the background, so that the process id is known and only this one is stopped.
  $SUDO setsid /usr/sbin/cupsd -f </dev/null >/dev/null 2>&1 &
  echo $! >"$STATE/cupsd.pid"
  for _ in $(seq 1 100); do
    scheduler_running && return
    sleep 0.1
  done
  echo "cupsd did not start" >&2
  exit 1
}

start() {
  local dir
  [ $# -eq 1 ] || usage
  mkdir -p "$1"
  dir="$(cd "$1" && pwd)"
  mkdir -p "$STATE"
  ensure_cups
  allow_file_device
  start_scheduler
  chmod a+rwx "$dir"
  $SUDO lpadmin -p "$QUEUE" -E -v "file://$dir/out.prn" -m "$PPD"
  $SUDO lpadmin -d "$QUEUE"
  echo "Queue $QUEUE prints into $dir/out.prn"
}

stop() {
  if lpstat -p "$QUEUE" >/dev/null 2>&1; then
    $SUDO lpadmin -x "$QUEUE"
  fi
  if [ -f "$STATE/cupsd.pid" ]; then
    $SUDO kill "$(cat "$STATE/cupsd.pid")" 2>/dev/null || true
    rm -f "$STATE/cupsd.pid"
  fi
  if [ -f "$STATE/added-file-device" ]; then
    $SUDO sed -i '/^FileDevice Yes$/d' "$CONF"
    rm -f "$STATE/added-file-device"
  fi
  rmdir "$STATE" 2>/dev/null || true
}

case "${1:-}" in
  start) shift; start "$@" ;;
  stop) stop ;;
  *) usage ;;
esac
