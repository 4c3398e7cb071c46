#!/usr/bin/env bash
# INSTALL as a new user meets it, on a virtual desktop (Xvfb with openbox): the
# medium is copied away from the build folder and run there with a fresh HOME,
# "~/Quorvant" is typed as the destination, and the dialogs are answered with
# the keyboard. Then every launcher must pass desktop-file-validate, and with
# the build tree's kit libraries hidden, QUORVANT and SENTREL are started from
# their launchers as a desktop starts them (gio launch): each must run from
# the installed folder, load its libraries from there, and its window carry
# the program's own WM_CLASS, as the installer's does. Screenshots of the three
# programs' windows go to build/screenshots/install-*.png.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
shots=$root/build/screenshots
mkdir -p "$shots"
for tool in gio desktop-file-validate xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "install check: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done
cmake --build build --target installer_medium >/dev/null

source scripts/desktop-session.sh

work=$(mktemp -d)
home=$work/home
hidden=$work/hidden-build-libraries
mkdir -p "$home" "$hidden"
pids=()
restore() {
  local pid file
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  # The build tree's libraries go back where they were.
  if [ -f "$hidden/places" ]; then
    while IFS= read -r file; do
      [ -e "$hidden/$(basename "$file")" ] && mv -f "$hidden/$(basename "$file")" "$file"
    done <"$hidden/places"
  fi
  desktop_stop
  rm -rf "$work"
}
trap restore EXIT

fail() { echo "install check: $*" >&2; exit 1; }

cp -a build/install/medium "$work/medium"
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share
# No modem here: COM2 names no device, so Sentrel stays offline and says nothing.
export SENTREL_COM2=/nonexistent/no-modem
destination="$home/Programs with blanks"
folder="$home/Desktop/Quorvant and Sentrel"
title="Quorvant and Sentrel Install"

wm_class() {  # ID
  xprop -id "$1" WM_CLASS | sed 's/^WM_CLASS(STRING) = //'
}
window_pid() {  # ID
  xprop -id "$1" _NET_WM_PID | awk '{print $3}'
}
# Waits for a window titled NAME other than the given one (a message box of
# the same title as its owner); prints its id.
wait_other_window() {  # NAME ID [SECONDS]
  local name=$1 other=$2 limit=${3:-20} i id
  for i in $(seq $((limit * 10))); do
    for id in $(xdotool search --onlyvisible --name "$name" 2>/dev/null); do
      [ "$id" != "$other" ] && { echo "$id"; return 0; }
    done
    sleep 0.1
  done
  return 1
}
answer_box() {  # MAIN-ID: presses Enter (its default button) in the next box
  local box
  box=$(wait_other_window "^$title\$" "$1") || fail "no message box came"
  xdotool windowfocus --sync "$box" key --clearmodifiers Return
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | grep -qx "$box" || return 0
    sleep 0.1
  done
  fail "the message box $box did not close"
}
expect_class() {  # ID INSTANCE: its own window class and an icon
  local class
  class=$(wm_class "$1")
  [ "$class" = "\"$2\", \"$2\"" ] || fail "window $1 has WM_CLASS $class, not $2"
  xprop -id "$1" _NET_WM_ICON | grep -q "Icon (32 x 32)" || fail "the window of $2 has no icon"
  echo "install check: $2 has WM_CLASS $class and an icon"
}
launcher_key() {  # LAUNCHER KEY
  sed -n "s/^$2=//p" "$1"
}

# The installer, run from the copied medium; TEXT typed as the destination
# into a folder that does not exist yet.
install_into() {  # TEXT
  local installer main
  (cd "$work/medium" && exec ./quorvant-install) >>"$shots/install-installer.log" 2>&1 &
  installer=$!
  pids+=("$installer")
  main=$(wait_window "^$title\$" 20) || fail "the installer's window did not come"
  expect_class "$main" quorvant-install
  xdotool windowfocus --sync "$main"
  sleep 0.5
  [ -e "$shots/install-installer.png" ] || shot "$shots/install-installer.png"
  # The destination entry has the focus: its text replaced, then Alt+I for
  # "~Install".
  xdotool key --clearmodifiers ctrl+a BackSpace
  xdotool type --delay 20 "$1"
  xdotool key --clearmodifiers alt+i
  answer_box "$main"   # Create destination directory? Yes
  answer_box "$main"   # Installation complete. OK
  xdotool windowfocus --sync "$main" key --clearmodifiers alt+x
  for _ in $(seq 100); do kill -0 "$installer" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$installer" 2>/dev/null && fail "Exit did not end the installer"
  wait "$installer" || fail "the installer ended with $?"
}

rm -f "$shots/install-installer.png" "$shots/install-installer.log"
install_into "~/Quorvant"
[ -x "$home/Quorvant/quorvant" ] || fail "nothing was installed into $home/Quorvant"
[ ! -e "$work/medium/~" ] || fail "a folder \"~\" was made beside the installer"
echo "install check: \"~/Quorvant\" was installed into $home/Quorvant"
# Installed again elsewhere, the launchers start the new copy; the first
# one can go.
install_into "~/Programs with blanks"
[ -x "$destination/quorvant" ] || fail "nothing was installed into $destination"
rm -rf "$home/Quorvant"
launchers=("$folder"/*.desktop)
[ ${#launchers[@]} -eq 5 ] || fail "${#launchers[@]} launchers in $folder, not 5"
for launcher in "${launchers[@]}"; do
  said=$(desktop-file-validate "$launcher" 2>&1) || fail "desktop-file-validate failed on $launcher: $said"
  [ -z "$said" ] || fail "desktop-file-validate on $launcher: $said"
  grep -q "^Exec=.*$destination/" "$launcher" || fail "$launcher does not start the copy in $destination"
  ! grep -q "$home/Quorvant/" "$launcher" || fail "$launcher still names the first copy"
done
echo "install check: ${#launchers[@]} launchers start the second copy and pass desktop-file-validate"

# From here on the build tree's kit libraries are gone.
for file in build/kit/runtime/librazuvu2r.so build/kit/window/libz21adi2r.so build/kit/print/libzedero2z.so; do
  [ -e "$file" ] || continue
  echo "$root/$file" >>"$hidden/places"
  mv "$file" "$hidden/"
done

# Starts a launcher as a desktop does and checks the program it started.
start_launcher() {  # LAUNCHER PROGRAM TITLE KIT-LIBRARIES
  local launcher=$1 program=$2 name=$3 libraries=$4 id pid library count=0
  [ "$(launcher_key "$launcher" Icon)" = "$destination/$program.png" ] || fail "$launcher shows another icon"
  [ -s "$destination/$program.png" ] || fail "$program's icon file was not installed"
  [ "$(launcher_key "$launcher" StartupWMClass)" = "$program" ] || fail "$launcher names another window class"
  (cd / && gio launch "$launcher") || fail "gio launch $launcher failed"
  id=$(wait_window "^$name" 20) || fail "$program started from $launcher showed no window"
  pid=$(window_pid "$id")
  [ -n "$pid" ] && [ -d "/proc/$pid" ] || fail "no process for the window of $program"
  pids+=("$pid")
  expect_class "$id" "$program"
  [ "$(readlink "/proc/$pid/exe")" = "$destination/$program" ] || fail "$program runs from $(readlink "/proc/$pid/exe")"
  [ "$(readlink "/proc/$pid/cwd")" = "$destination" ] || fail "$program runs in $(readlink "/proc/$pid/cwd")"
  while IFS= read -r library; do
    [ "$(dirname "$library")" = "$destination" ] || fail "$program loaded $library"
    echo "install check: $program loaded $library"
    count=$((count + 1))
  done < <(grep -oE '/.*/lib(razuvu2r|z21adi2r|zedero2z)\.so$' "/proc/$pid/maps" | sort -u)
  [ "$count" -eq "$libraries" ] || fail "$program loaded $count of the kit's libraries, not $libraries"
  sleep 1.5
  shot "$shots/install-$program.png"
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
}
# Quorvant links the kit's three libraries; Sentrel carries the kit inside.
start_launcher "$folder/quorvant.desktop" quorvant Quorvant 3
start_launcher "$folder/sentrel.desktop" sentrel Sentrel 0
echo "install check: passed; screenshots in $shots/install-*.png"
