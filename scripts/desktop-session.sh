#!/usr/bin/env bash
# A desktop for checks that need a window manager: sourced, it starts Xvfb on a
# free display with openbox, exports DISPLAY, and stops both when the shell exits.
#   source scripts/desktop-session.sh [WIDTHxHEIGHT]
# Helpers: wait_window NAME [SECONDS] prints the id of the first mapped client window
# whose title matches NAME; frame_geometry ID prints "x y width height" of its
# window-manager frame in root coordinates (X's origin: top left); screen_size prints
# "width height"; shot FILE writes a screenshot of the whole screen;
# require_programs LABEL PROGRAM... ends the check when a program is not built.

desktop_size=${1:-1024x768}

desktop_start() {
  local n
  for n in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 "${desktop_size}x24" -nolisten tcp >/dev/null 2>&1 &
    desktop_xvfb=$!
    local i
    for i in $(seq 50); do
      [ -e "/tmp/.X11-unix/X$n" ] && break
      sleep 0.1
    done
    if kill -0 "$desktop_xvfb" 2>/dev/null && [ -e "/tmp/.X11-unix/X$n" ]; then
      export DISPLAY=":$n"
      break
    fi
  done
  [ -n "${DISPLAY:-}" ] || { echo "desktop: no display could be started" >&2; return 1; }
  unset QT_QPA_PLATFORM
  openbox >/dev/null 2>&1 &
  desktop_wm=$!
  # A loaded machine can take a while to bring the window manager up.
  for i in $(seq 300); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  echo "desktop: openbox did not start" >&2
  return 1
}

desktop_stop() {
  [ -n "${desktop_wm:-}" ] && kill "$desktop_wm" 2>/dev/null
  [ -n "${desktop_xvfb:-}" ] && kill "$desktop_xvfb" 2>/dev/null
  wait 2>/dev/null || true
}

wait_window() {  # NAME [SECONDS]
  local name=$1 limit=${2:-10} i id
  for i in $(seq $((limit * 10))); do
    id=$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -n1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

frame_geometry() {  # ID: the frame's place and size, decorations included
  local id=$1 frame=$1 parent root
  root=$(xwininfo -root | awk '/Window id:/ {print $4}')
  while :; do
    parent=$(xwininfo -children -id "$frame" | awk '/Parent window id:/ {print $4}')
    [ -z "$parent" ] || [ "$parent" = "$root" ] && break
    frame=$parent
  done
  xwininfo -id "$frame" | awk '
    /Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}

screen_size() {
  xwininfo -root | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}'
}

shot() {  # FILE
  import -window root "$1"
}

require_programs() {  # LABEL PROGRAM...: ends the check when one is not built
  local label=$1 program
  shift
  for program in "$@"; do
    [ -x "$program" ] || { echo "$label: $program is not built" >&2; exit 1; }
  done
}

desktop_start
trap desktop_stop EXIT
