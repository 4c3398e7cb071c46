#!/usr/bin/env bash
# Starts each built program once on a virtual X display, keeps a screenshot
# of it in build/screenshots/, and fails when a program dies on its own
# within the first seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
shots=$root/build/screenshots
mkdir -p "$shots"

run_one() {  # name workdir program [args...]
  local name=$1 dir=$2
  shift 2
  local log=$shots/$name.log
  (cd "$dir" && exec "$@") >"$log" 2>&1 &
  local pid=$!
  sleep 4
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid" || true
    echo "smoke: $name ended by itself:"; cat "$log"
    return 1
  fi
  import -window root "$shots/$name.png" 2>/dev/null || xwd -root -silent >"$shots/$name.xwd" || true
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "smoke: $name ran; screenshot in $shots"
}

if [ -z "${QV_SMOKE_INNER:-}" ]; then
  export QV_SMOKE_INNER=1
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi

unset QT_QPA_PLATFORM
status=0
if [ -x build/app/quorvant ]; then
  demo=$(mktemp -d)
  cp demo/* "$demo"/
  run_one quorvant "$demo" "$root/build/app/quorvant" || status=1
  rm -rf "$demo"
fi
if [ -x build/monitor/sentrel ]; then
  # No modem here: COM2 names no device, so Sentrel stays offline (and, as
  # for a port with nothing behind it, says nothing about it).
  monitor=$(mktemp -d)
  run_one sentrel "$monitor" env SENTREL_COM2="$monitor/no-modem" "$root/build/monitor/sentrel" || status=1
  rm -rf "$monitor"
fi
if [ -x build/install/quorvant-install ]; then
  home=$(mktemp -d)
  run_one quorvant-install "$root/build/install" env HOME="$home" XDG_CONFIG_HOME="$home/.config" \
    XDG_DATA_HOME="$home/.local/share" "$root/build/install/quorvant-install" || status=1
  rm -rf "$home"
fi
if [ -x build/kit/window/kit_gallery ]; then
  run_one kit_gallery "$root/build" "$root/build/kit/window/kit_gallery" || status=1
fi
exit $status
