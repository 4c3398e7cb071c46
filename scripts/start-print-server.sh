#!/usr/bin/env bash
# Starts a local CUPS server with a default raw queue that prints to a file,
# for the print tests: starts cupsd when none answers, then (re)creates the
# queue and makes it the default.
#
#   queue  qvfile   (raw, no filters)
#   device qvfile:/tmp/qv-print/out.prn (the job bytes, written to that file)
set -euo pipefail

queue=qvfile
outdir=/tmp/qv-print
out=$outdir/out.prn

answering() { lpstat -r >/dev/null 2>&1 && lpstat -r 2>/dev/null | grep -q "is running"; }

if [ "$(id -u)" -ne 0 ]; then
  if answering && lpstat -d 2>/dev/null | grep -q "destination"; then
    exit 0
  fi
  echo "start-print-server: not root and no CUPS server with a default queue; print tests will skip"
  exit 0
fi

if ! command -v cupsd >/dev/null 2>&1 || ! command -v lpadmin >/dev/null 2>&1; then
  echo "start-print-server: cupsd or lpadmin missing; print tests will skip"
  exit 0
fi

# cupsd sends a raw job on a file: device nowhere (no filter runs), so the
# queue uses a tiny backend that copies the job into the file of its URI.
backend=/usr/lib/cups/backend/qvfile
cat >"$backend.new" <<'SH'
#!/bin/sh
# CUPS backend: writes each job to the file named in the device URI.
if [ $# -eq 0 ]; then
  echo 'direct qvfile "Unknown" "File (test queue)"'
  exit 0
fi
path=${DEVICE_URI#qvfile:}
if [ $# -ge 6 ]; then
  cat "$6" >"$path.part" || exit 1
else
  cat >"$path.part" || exit 1
fi
mv -f "$path.part" "$path"
SH
chmod 0700 "$backend.new"
mv -f "$backend.new" "$backend"

mkdir -p /run/cups "$outdir"
chmod 1777 "$outdir"

if ! answering; then
  cupsd
  for _ in $(seq 100); do answering && break; sleep 0.1; done
fi
if ! answering; then
  echo "start-print-server: cupsd did not start; print tests will skip"
  exit 0
fi

lpadmin -p "$queue" -v "qvfile:$out" -D "Quorvant test queue (file)"
lpadmin -p "$queue" -o printer-error-policy=abort-job >/dev/null 2>&1 || true
cupsenable "$queue"
cupsaccept "$queue"
lpadmin -d "$queue"
echo "start-print-server: default queue $queue prints to $out"
