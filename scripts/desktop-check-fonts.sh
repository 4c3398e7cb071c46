#!/usr/bin/env bash
# Fonts and presentation parameters on a desktop: starts Quorvant and Sentrel
# under Xvfb with openbox, opens each of Quorvant's menus with its hint, the
# Product Information boxes, and picks a larger report font through the
# summary list's context menu and Qt's font dialog, then restarts Quorvant to
# see that it kept it. Pictures go to build/screenshots/fonts-*.png; fails
# when a step a person takes does not give what it should.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
shots=$root/build/screenshots
mkdir -p "$shots"
[ -x build/app/quorvant ] && [ -x build/monitor/sentrel ] || { echo "fonts: build the programs first" >&2; exit 1; }

# shellcheck source=desktop-session.sh
source scripts/desktop-session.sh 1024x768

fail() {
  echo "fonts: $*" >&2
  exit 1
}

work=$(mktemp -d)
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
  desktop_stop
}
trap cleanup EXIT

quorvant_pid=
id=
start_quorvant() {  # sets quorvant_pid and id, the main window's
  (cd "$work/quorvant" && exec "$root/build/app/quorvant" TERMLINK.CFG) >>"$shots/fonts-quorvant.log" 2>&1 &
  quorvant_pid=$!
  pids+=("$quorvant_pid")
  id=$(wait_window '^Quorvant$' 20) || fail "Quorvant's window did not appear"
  # The whole frame on the screen, the status bar too.
  xdotool windowmove "$id" 0 0
  sleep 1
  # The format named on the command line is the current one: File > Open
  # (Ctrl+O) opens it and reads its log.
  xdotool windowactivate --sync "$id" key --clearmodifiers ctrl+o
  sleep 3
}

stop_quorvant() {  # ID
  xdotool windowactivate --sync "$1" key --clearmodifiers alt+F4
  local i
  for i in $(seq 100); do
    kill -0 "$quorvant_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$quorvant_pid" 2>/dev/null && fail "Quorvant did not close"
  wait "$quorvant_pid" 2>/dev/null || true
}

# The summary page: Report > Summary.
summary_page() {  # ID
  xdotool windowactivate --sync "$1" key --clearmodifiers alt+r
  sleep 0.5
  xdotool key s
  sleep 1.5
}

# The middle of the report list, in screen coordinates.
report_list_point() {  # ID
  read -r x y w h < <(frame_geometry "$1")
  echo $((x + w / 2)) $((y + h / 2))
}

# Help > Product Information, its picture, then Enter closes it.
product_information() {  # PROGRAM ID PICTURE
  xdotool windowactivate --sync "$2" key --clearmodifiers alt+h
  sleep 0.5
  xdotool key p
  local info
  info=$(wait_window '^Product Information$' 10) || fail "$1's Product Information did not open"
  sleep 1
  shot "$3"
  xdotool windowactivate --sync "$info" key --clearmodifiers Return
  sleep 0.5
}

mkdir -p "$work/quorvant" "$work/sentrel"
cp demo/* "$work/quorvant/"

# ---- Quorvant: main window, menus with their hints, product information ----
start_quorvant
sleep 2
shot "$shots/fonts-quorvant-main.png"
# Each menu with the item of its longest hint highlighted: the menu opens
# on its first item, then Down to the one wanted.
for menu in "f 5" "e 2" "r 3" "s 0" "h 2"; do
  set -- $menu
  xdotool windowactivate --sync "$id" key --clearmodifiers "alt+$1"
  sleep 0.5
  for _ in $(seq 1 "$2"); do xdotool key Down; sleep 0.1; done
  sleep 0.5
  shot "$shots/fonts-quorvant-menu-$1.png"
  xdotool key Escape
  sleep 0.2
  xdotool key Escape
  sleep 0.3
done
product_information Quorvant "$id" "$shots/fonts-quorvant-product-info.png"

# ---- The summary report: its default font, then a larger one ----
summary_page "$id"
shot "$shots/fonts-summary-default.png"
read -r px py < <(report_list_point "$id")
xdotool mousemove "$px" "$py" click 3
sleep 0.7
shot "$shots/fonts-summary-context-menu.png"
xdotool key f
dialog=$(wait_window '^Font$' 10) || fail "the font dialog did not open"
sleep 1
# The size field: Alt+S, then the new size.
xdotool windowactivate --sync "$dialog" key --clearmodifiers alt+s
xdotool key ctrl+a
xdotool type --delay 50 "14"
sleep 0.5
shot "$shots/fonts-font-dialog.png"
xdotool key Return
sleep 1
shot "$shots/fonts-summary-larger.png"
stop_quorvant "$id"
grep -aq "14\.[^.]*Mono" "$work/quorvant/QUORVANT.INI" || fail "QUORVANT.INI does not keep the larger report font"

start_quorvant
summary_page "$id"
shot "$shots/fonts-summary-after-restart.png"
stop_quorvant "$id"

# ---- Sentrel: main window and product information ----
(cd "$work/sentrel" && exec env SENTREL_COM2="$work/sentrel/no-modem" "$root/build/monitor/sentrel") >"$shots/fonts-sentrel.log" 2>&1 &
sentrel=$!
pids+=("$sentrel")
sid=$(wait_window '^Sentrel' 20) || fail "Sentrel's window did not appear"
xdotool windowmove "$sid" 0 0
sleep 1.5
shot "$shots/fonts-sentrel-main.png"
product_information Sentrel "$sid" "$shots/fonts-sentrel-product-info.png"
# The Properties notebook: the top tab's text is drawn bold.
xdotool windowactivate --sync "$sid" key --clearmodifiers ctrl+p
props=$(wait_window '^Properties$' 10) || fail "Sentrel's Properties did not open"
sleep 1
shot "$shots/fonts-sentrel-properties.png"
xdotool windowactivate --sync "$props" key --clearmodifiers alt+F4
sleep 0.5
kill "$sentrel" 2>/dev/null || true
wait "$sentrel" 2>/dev/null || true

# ---- Sentrel's byte counts: the display test shows them on this desktop ----
QV_SHOTS_DIR=$shots build/monitor/monitor_tests --gtest_filter='LookTest.ByteCounts*' >"$shots/fonts-byte-counts.log" 2>&1 ||
  { cat "$shots/fonts-byte-counts.log"; fail "the byte count display test failed"; }
grep -q '^\[  PASSED  \] 1 test' "$shots/fonts-byte-counts.log" || fail "the byte count display test did not run"

echo "fonts: pictures in $shots/fonts-*.png"
