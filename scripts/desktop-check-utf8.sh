#!/usr/bin/env bash
# Non-ASCII text on a desktop with a window manager (Xvfb + openbox), typed
# with the keyboard as a person types it:
#  - Sentrel, started in a folder named "jürgen €": a connection named
#    "Nürnberg €" typed into Connection Setup is saved in Sentrel.INI as the
#    UTF-8 bytes of what was typed (no "?" or Latin-1 byte in its place);
#  - Quorvant on the demo log with the service "Nürnberg Online" and file
#    names with umlauts: a screenshot of the detail report, whose columns
#    stay aligned below those names (build/screenshots/utf8-report.png).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
shots=$root/build/screenshots
mkdir -p "$shots"

# shellcheck source=desktop-session.sh
source scripts/desktop-session.sh 1024x768
require_programs desktop-check-utf8 build/app/quorvant build/monitor/sentrel
export LANG=C.UTF-8 LC_ALL=C.UTF-8

work=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
  desktop_stop
}
trap cleanup EXIT
status=0
fail() { echo "desktop-check-utf8: $*" >&2; status=1; }

# ---- Sentrel: typed text reaches Sentrel.INI as UTF-8 ----
folder="$work/jürgen €"
mkdir -p "$folder"
(cd "$folder" && exec env SENTREL_COM2="$folder/no-modem" "$root/build/monitor/sentrel") >"$shots/utf8-sentrel.log" 2>&1 &
sentrel=$!
pids+=("$sentrel")
if main=$(wait_window '^Sentrel' 15); then
  xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"
  xdotool key --clearmodifiers ctrl+s
  if setup=$(wait_window '^Connection Setup$' 10); then
    xdotool windowactivate --sync "$setup" 2>/dev/null || xdotool windowfocus --sync "$setup"
    sleep 0.5
    xdotool type --delay 60 'Nürnberg €'
    xdotool key Tab
    xdotool type --delay 60 'nürnberg.log'
    sleep 0.3
    shot "$shots/utf8-setup.png"
    xdotool key --clearmodifiers alt+a
    sleep 1
    shot "$shots/utf8-sentrel.png"
    xdotool windowactivate --sync "$main" 2>/dev/null || true
    xdotool key --clearmodifiers alt+F4
    for _ in $(seq 50); do kill -0 "$sentrel" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$sentrel" 2>/dev/null && fail "Sentrel did not close on Alt+F4"
    ini="$folder/Sentrel.INI"
    if [ ! -f "$ini" ]; then
      fail "no Sentrel.INI was written in $folder"
    elif ! LC_ALL=C grep -qa 'Nürnberg €' "$ini" || ! LC_ALL=C grep -qa 'nürnberg.log' "$ini"; then
      fail "Sentrel.INI does not hold the typed texts as UTF-8:"
      LC_ALL=C grep -ao 'N[^[:cntrl:]]*rnberg[^[:cntrl:]]*' "$ini" | od -c | head -5 >&2 || true
    else
      echo "desktop-check-utf8: the typed connection is in Sentrel.INI as UTF-8"
    fi
  else
    fail "Ctrl+S opened no Connection Setup dialog"
  fi
else
  fail "Sentrel showed no window"
fi

# ---- Quorvant: the detail report with non-ASCII names ----
report="$folder/quorvant"
mkdir -p "$report"
cp demo/* "$report"/
sed -i -e 's/Harbour Net/Nürnberg Online/g' -e 's/LHA213\.ZIP/Lhä213.zip/g' -e 's/NIGHT\.REP/Nächte.rep/g' \
  "$report/TERMLINK.LOG"
(cd "$report" && exec "$root/build/app/quorvant" TERMLINK.CFG) >"$shots/utf8-quorvant.log" 2>&1 &
quorvant=$!
pids+=("$quorvant")
if main=$(wait_window '^Quorvant' 15); then
  xdotool windowactivate --sync "$main" 2>/dev/null || true
  # A double click on the format's record in the File page (its first row)
  # opens it; its reports are built once the log is read, the detail report
  # on top.
  sleep 3
  xdotool mousemove --window "$main" 80 112 click --repeat 2 --delay 100 1
  sleep 6
  kill -0 "$quorvant" 2>/dev/null || fail "Quorvant ended by itself"
  shot "$shots/utf8-report.png"
  echo "desktop-check-utf8: detail report screenshot in $shots/utf8-report.png"
else
  fail "Quorvant showed no window"
fi
exit $status
