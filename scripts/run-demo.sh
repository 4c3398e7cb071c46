#!/usr/bin/env bash
# Builds Quorvant and starts it on the bundled demo data.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build
if [ ! -x build/app/quorvant ]; then
  echo "QUORVANT has no window yet; the built libraries and tests are in build/."
  exit 0
fi
work=${QUORVANT_DEMO_DIR:-$HOME/.quorvant-demo}
mkdir -p "$work"
cp -n demo/* "$work"/ 2>/dev/null || true
# The log is the program's to read only: a folder made from an older demo
# gets the log of this one, whose dates the criteria page can reach.
cp demo/TERMLINK.LOG "$work"/
cd "$work"
exec "$OLDPWD/build/app/quorvant" "$@"
