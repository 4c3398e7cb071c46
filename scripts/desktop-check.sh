#!/usr/bin/env bash
# The programs on a desktop with a window manager (Xvfb + openbox), driven
# with xdotool and read back with X tools, as a user meets them. One function
# per check; add a check by writing check_NAME and listing it in CHECKS.
# Screenshots go to build/screenshots/desktop-*.png.
#   bash scripts/desktop-check.sh [check_NAME...]
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
shots=$root/build/screenshots
mkdir -p "$shots"
# shellcheck source=scripts/desktop-session.sh
source scripts/desktop-session.sh 1024x768 || exit 1
read -r screen_w screen_h < <(screen_size)

failures=0
work=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  rm -rf "$work"
  desktop_stop
}
trap cleanup EXIT

fail() { echo "desktop: FAIL: $*"; failures=$((failures + 1)); }
note() { echo "desktop: $*"; }

# ---- helpers ----

# A fresh folder holding the demo files (no QUORVANT.INI: a first start).
demo_folder() {
  local dir
  dir=$(mktemp -d "$work/demo.XXXX")
  cp demo/* "$dir"/
  echo "$dir"
}

# start DIR NAME TITLE PROGRAM [ARGS...]: starts a program in DIR and waits
# for its window; sets started_pid and started_id.
start() {
  local dir=$1 name=$2 title=$3
  shift 3
  (cd "$dir" && exec "$@") >"$work/$name.log" 2>&1 &
  started_pid=$!
  pids+=("$started_pid")
  started_id=$(wait_window "$title" 20) || { fail "$name showed no window \"$title\""; cat "$work/$name.log"; return 1; }
  sleep 1.5  # the window manager frames it, the program places it again
  xdotool windowactivate --sync "$started_id" >/dev/null 2>&1
  sleep 0.3
}

# Closes a window as the window manager's close does, and waits for its process.
close_window() {  # ID PID
  xdotool windowactivate --sync "$1" >/dev/null 2>&1
  xdotool key --clearmodifiers alt+F4
  local i
  for i in $(seq 100); do
    kill -0 "$2" 2>/dev/null || return 0
    sleep 0.1
  done
  fail "process $2 did not end after its window was closed"
  kill "$2" 2>/dev/null
  return 1
}

stop() { kill "$1" 2>/dev/null; wait "$1" 2>/dev/null; }

on_screen() {  # WHAT "x y w h"
  local what=$1 x y w h
  read -r x y w h <<<"$2"
  if [ -z "$h" ] || [ "$x" -lt 0 ] || [ "$y" -lt 0 ] || [ $((x + w)) -gt "$screen_w" ] || [ $((y + h)) -gt "$screen_h" ]; then
    fail "$what is not wholly on the ${screen_w}x${screen_h} screen: frame at $x,$y ${w}x${h}"
    return 1
  fi
  note "$what: frame at $x,$y ${w}x${h}, wholly on screen"
}

# The shown popup (menu or drop-down list) of a process, "x y w h"; empty if
# none: a window of its own that the window manager does not frame.
popup_of() {  # PID
  local w info
  for w in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
    info=$(xwininfo -id "$w")
    [[ $info == *"Override Redirect State: yes"* ]] || continue
    awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
      /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}' <<<"$info"
    return 0
  done
}

# ---- checks ----

check_quorvant_first_start() {
  local dir frame
  dir=$(demo_folder)
  start "$dir" quorvant Quorvant "$root/build/app/quorvant" || return
  frame=$(frame_geometry "$started_id")
  shot "$shots/desktop-quorvant-first-start.png"
  on_screen "Quorvant at its first start" "$frame"
  # 0, 0 with 600 by 480: the frame's bottom edge on the screen's.
  [ "$frame" = "0 $((screen_h - 480)) 600 480" ] || fail "Quorvant's first start is at $frame, not 0,$((screen_h - 480)) 600x480"
  stop "$started_pid"
}

check_find_dialog() {
  local dir find frame
  dir=$(demo_folder)
  start "$dir" quorvant Quorvant "$root/build/app/quorvant" TERMLINK.CFG || return
  sleep 1                       # the log is read, the reports built
  xdotool key --clearmodifiers alt+d    # the Detail page
  sleep 0.3
  xdotool key --clearmodifiers alt+e    # Edit
  sleep 0.3
  xdotool key f                 # Find...
  find=$(wait_window "Find Text" 10) || { fail "Edit > Find showed no Find Text dialog"; shot "$shots/desktop-find-missing.png"; stop "$started_pid"; return; }
  sleep 1
  frame=$(frame_geometry "$find")
  shot "$shots/desktop-find-dialog.png"
  on_screen "the Find Text dialog" "$frame"
  local x y w h
  read -r x y w h <<<"$frame"
  [ "$x" -eq 0 ] && [ $((y + h)) -eq $((screen_h - 10)) ] ||
    fail "the Find Text dialog is at $frame, not with its frame at x 0 and 10 above the bottom edge"
  stop "$started_pid"
}

check_place_comes_back() {
  local dir before after
  dir=$(demo_folder)
  start "$dir" quorvant Quorvant "$root/build/app/quorvant" || return
  # The user moves and sizes the window.
  xdotool windowsize --sync "$started_id" 700 500 >/dev/null 2>&1
  xdotool windowmove --sync "$started_id" 150 60 >/dev/null 2>&1
  sleep 0.5
  before=$(frame_geometry "$started_id")
  close_window "$started_id" "$started_pid" || return
  [ -f "$dir/QUORVANT.INI" ] || { fail "closing Quorvant wrote no QUORVANT.INI"; return; }
  start "$dir" quorvant Quorvant "$root/build/app/quorvant" || return
  after=$(frame_geometry "$started_id")
  shot "$shots/desktop-quorvant-restarted.png"
  if [ "$before" = "$after" ]; then
    note "Quorvant's saved place came back: $after"
  else
    fail "Quorvant closed at $before came back at $after"
  fi
  stop "$started_pid"
}

check_alt_h_opens_help() {
  local dir setup help first="" i
  dir=$(demo_folder)
  start "$dir" quorvant Quorvant "$root/build/app/quorvant" || return
  xdotool key --clearmodifiers alt+c    # the Chart page ("Hrs." shares H with Help)
  sleep 0.5
  xdotool key --clearmodifiers alt+s    # Setup, for its place
  sleep 0.5
  setup=$(popup_of "$started_pid")
  xdotool key Escape Escape
  sleep 0.3
  [ -n "$setup" ] || fail "Alt+S on the Chart page opened no menu"
  for i in 1 2 3 4; do
    xdotool key --clearmodifiers alt+h
    sleep 0.5
    help=$(popup_of "$started_pid")
    [ "$i" -eq 2 ] && shot "$shots/desktop-alt-h-chart.png"
    xdotool key Escape Escape
    sleep 0.3
    if [ -z "$help" ]; then
      fail "Alt+H number $i on the Chart page opened no menu"
      continue
    fi
    [ -z "$first" ] && first=$help
    # Help is the last title: its menu opens right of Setup's, each time the same.
    if [ "$help" != "$first" ] || [ "${help%% *}" -le "${setup%% *}" ]; then
      fail "Alt+H number $i opened a menu at $help (Help's at $first, Setup's at $setup)"
    fi
  done
  [ -n "$first" ] && note "Alt+H opened Help four times (menu at $first)"
  stop "$started_pid"
}

check_sentrel_place() {
  local dir frame x y w h
  dir=$(mktemp -d "$work/sentrel.XXXX")
  start "$dir" sentrel Sentrel env SENTREL_COM2="$dir/no-modem" "$root/build/monitor/sentrel" || return
  frame=$(frame_geometry "$started_id")
  shot "$shots/desktop-sentrel-first-start.png"
  on_screen "Sentrel at its first start" "$frame"
  read -r x y w h <<<"$frame"
  [ "$x" -eq 10 ] && [ $((y + h)) -eq $((screen_h - 10)) ] ||
    fail "Sentrel's first start is at $frame, not with its frame at 10, 10 from the bottom left"
  stop "$started_pid"
}

# A connection whose communication program only leaves a marker file.
add_connection() {  # NAME SCRIPT
  xdotool key --clearmodifiers ctrl+s
  local setup
  setup=$(wait_window "Connection Setup" 10) || { fail "Connection > Setup showed no dialog"; return 1; }
  sleep 0.5
  xdotool key --clearmodifiers alt+n ctrl+a   # the fields show the current connection
  xdotool type --delay 20 "$1"
  xdotool key --clearmodifiers alt+p ctrl+a
  xdotool type --delay 20 "$2"
  xdotool key --clearmodifiers alt+a
  sleep 0.8
}

check_sentrel_pick_starts_nothing() {
  local dir client cx cy list lx ly
  dir=$(mktemp -d "$work/sentrel.XXXX")
  for c in a b; do
    printf '#!/bin/sh\ntouch "%s/launched-%s"\n' "$dir" "$c" >"$dir/term-$c.sh"
    chmod +x "$dir/term-$c.sh"
  done
  start "$dir" sentrel Sentrel env SENTREL_COM2="$dir/no-modem" "$root/build/monitor/sentrel" || return
  add_connection "Home" "$dir/term-a.sh" || { stop "$started_pid"; return; }
  add_connection "Office" "$dir/term-b.sh" || { stop "$started_pid"; return; }
  xdotool windowactivate --sync "$started_id" >/dev/null 2>&1
  sleep 0.3
  # A click on the connection list opens it; a click on "Home" picks it.
  read -r cx cy < <(xwininfo -id "$started_id" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} END {print x, y}')
  xdotool mousemove $((cx + 90)) $((cy + 36)) click 1
  sleep 0.7
  list=$(popup_of "$started_pid")
  if [ -z "$list" ]; then
    fail "a click on Sentrel's connection list opened no list"
    shot "$shots/desktop-sentrel-list-missing.png"
    stop "$started_pid"
    return
  fi
  shot "$shots/desktop-sentrel-list-open.png"
  read -r lx ly _ _ <<<"$list"
  xdotool mousemove $((lx + 30)) $((ly + 10))
  sleep 0.2
  xdotool click 1
  sleep 2
  shot "$shots/desktop-sentrel-picked.png"
  if [ -e "$dir/launched-a" ] || [ -e "$dir/launched-b" ]; then
    fail "a mouse pick in Sentrel's connection list started a communication program"
  else
    note "a mouse pick in the connection list started nothing"
  fi
  xdotool getwindowname "$started_id" | grep -q "Home" || fail "the pick did not choose Home (title: $(xdotool getwindowname "$started_id"))"
  # Enter on the list takes the connection: its program starts.
  xdotool key Return
  local i
  for i in $(seq 50); do
    [ -e "$dir/launched-a" ] && break
    sleep 0.1
  done
  if [ -e "$dir/launched-a" ]; then note "Enter on the connection list launched Home's program"; else fail "Enter on the connection list launched nothing"; fi
  [ -e "$dir/launched-b" ] && fail "Office's program was started too"
  stop "$started_pid"
}

CHECKS=(
  check_quorvant_first_start
  check_find_dialog
  check_place_comes_back
  check_alt_h_opens_help
  check_sentrel_place
  check_sentrel_pick_starts_nothing
)

[ "$#" -gt 0 ] && CHECKS=("$@")
for check in "${CHECKS[@]}"; do
  note "$check"
  "$check"
done
if [ "$failures" -gt 0 ]; then
  echo "desktop: $failures failure(s); screenshots in $shots"
  exit 1
fi
echo "desktop: every check passed; screenshots in $shots"
