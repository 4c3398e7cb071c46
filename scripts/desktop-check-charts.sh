#!/usr/bin/env bash
# Under Xvfb with openbox, driven from the keyboard as a person would:
# Quorvant's four charts of the demo log, and Sentrel's Launch button with a
# program's 32 x 32 icon. Screenshots go to build/screenshots/; each chart is
# checked for the colours it draws, the Launch button for the icon's.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
shots=$root/build/screenshots
mkdir -p "$shots"

# shellcheck source=desktop-session.sh
source scripts/desktop-session.sh 1024x768
require_programs charts build/app/quorvant build/monitor/sentrel
work=$(mktemp -d)
trap 'kill "${pids[@]}" 2>/dev/null || true; desktop_stop; rm -rf "$work"' EXIT
pids=()
status=0

# How many pixels of a colour (within a few steps) a screenshot holds.
pixels() {  # FILE COLOUR
  convert "$1" -alpha off -fuzz 3% -fill black +opaque "$2" -fill white -opaque "$2" \
    -format '%[fx:round(mean*w*h)]' info:
}
expect_colour() {  # FILE WHAT COLOUR AT_LEAST
  local n
  n=$(pixels "$1" "$3")
  if [ "$n" -lt "$4" ]; then
    echo "charts: $(basename "$1"): $2 ($3) shows in $n pixels, fewer than $4" >&2
    status=1
  fi
}

key() {  # WINDOW KEY...
  local window=$1
  shift
  for k in "$@"; do
    xdotool key --window "$window" "$k"
    sleep 0.4
  done
}

# ---- Quorvant: open the demo format from the file list, turn to Chart ----
mkdir "$work/quorvant"
cp demo/* "$work/quorvant/"
(cd "$work/quorvant" && exec "$root/build/app/quorvant") >"$shots/charts-quorvant.log" 2>&1 &
pids+=($!)
q=$(wait_window '^Quorvant' 20) || { echo "charts: no Quorvant window" >&2; exit 1; }
sleep 1
xdotool windowactivate --sync "$q" 2>/dev/null || true
# The notebook's tabs have the focus: into the list, onto its record, Enter.
key "$q" Tab Down Return
sleep 3
# Back to the tabs, to the first page, then the fourth: Chart.
key "$q" shift+Tab Home Next Next Next
sleep 1
import -window "$q" "$shots/chart-detail.png"
# The kind's radio buttons: Summary first, then by their places.
key "$q" Tab space
sleep 1
import -window "$q" "$shots/chart-summary.png"
key "$q" Right space
sleep 1
import -window "$q" "$shots/chart-detail-again.png"
key "$q" Down space
sleep 1
import -window "$q" "$shots/chart-transfers.png"
key "$q" Left space
sleep 1
import -window "$q" "$shots/chart-costs.png"
# The Detail chart of 100 connections: its labels thinned, each one whole.
key "$q" Right Up space alt+p ctrl+a
xdotool type --window "$q" "100"
key "$q" Return
sleep 1
import -window "$q" "$shots/chart-detail-100.png"
shot "$shots/chart-desktop.png"

expect_colour "$shots/chart-detail.png" "Detail bars, blue" "#2B6CD0" 2000
expect_colour "$shots/chart-detail-again.png" "Detail bars, blue" "#2B6CD0" 2000
expect_colour "$shots/chart-summary.png" "Summary bars, green" "#2EA044" 5000
expect_colour "$shots/chart-transfers.png" "Transfer bars, pale grey" "#C8C8C8" 1000
expect_colour "$shots/chart-transfers.png" "the plot behind them, dark" "#3C4650" 5000
expect_colour "$shots/chart-costs.png" "first pie slice, blue" "#2B6CD0" 2000
expect_colour "$shots/chart-costs.png" "second pie slice, orange" "#E08A1E" 1000
expect_colour "$shots/chart-detail-100.png" "Detail bars, blue" "#2B6CD0" 2000
kill "${pids[@]}" 2>/dev/null || true
wait "${pids[@]}" 2>/dev/null || true
pids=()

# ---- Sentrel: a connection whose program has a 32 x 32 icon beside it ----
mkdir -p "$work/sentrel/comm"
printf '#!/bin/sh\nsleep 30\n' >"$work/sentrel/comm/term"
chmod +x "$work/sentrel/comm/term"
cp demo/TERMLINK.ICO "$work/sentrel/comm/term.ico"
(cd "$work/sentrel" && exec env SENTREL_COM2="$work/sentrel/no-modem" "$root/build/monitor/sentrel") \
  >"$shots/charts-sentrel.log" 2>&1 &
pids+=($!)
s=$(wait_window '^Sentrel' 20) || { echo "charts: no Sentrel window" >&2; exit 1; }
sleep 1
xdotool windowactivate --sync "$s" 2>/dev/null || true
import -window "$s" "$shots/sentrel-launch-own.png"
# Connection > Setup..., a new connection with the program, Add, Esc. The
# keys go through the X server to the window that has the focus.
xdotool key ctrl+s
sleep 1
d=$(wait_window 'Connection Setup' 10) || { echo "charts: no setup dialog" >&2; exit 1; }
xdotool windowactivate --sync "$d" 2>/dev/null || true
xdotool key alt+n
xdotool type "Nightowl"
xdotool key alt+p
xdotool type "$work/sentrel/comm/term -d COM2"
xdotool key alt+a
sleep 1
xdotool key Escape
sleep 1
import -window "$s" "$shots/sentrel-launch-icon.png"
# The icon's blue globe now shows on the Launch button; the
# button's own picture has little blue.
for colour in "#0000FF"; do
  before=$(convert "$shots/sentrel-launch-own.png" -alpha off -fuzz 20% -fill black +opaque "$colour" \
    -fill white -opaque "$colour" -format '%[fx:round(mean*w*h)]' info:)
  after=$(convert "$shots/sentrel-launch-icon.png" -alpha off -fuzz 20% -fill black +opaque "$colour" \
    -fill white -opaque "$colour" -format '%[fx:round(mean*w*h)]' info:)
  echo "charts: Launch button $colour pixels: $before with its own picture, $after with the program icon"
  if [ "$after" -lt $((before + 4)) ]; then
    echo "charts: the Launch button shows no program icon ($colour: $before pixels before, $after after)" >&2
    status=1
  fi
done
case "$(xdotool getwindowname "$s")" in
  Nightowl*) ;;
  *) echo "charts: Sentrel's title does not name the new connection" >&2; status=1 ;;
esac

exit $status
