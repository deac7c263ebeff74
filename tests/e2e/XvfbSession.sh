# Sourced by the real-window tests: starts a private Xvfb display and cleans it up on exit.
# Sets DISPLAY and WORK (a temporary folder); FERROWEND_ARTIFACTS names where screenshots go.
source "$(dirname "${BASH_SOURCE[0]}")/WaitForWindows.sh"

WORK=$(mktemp -d)
# Each session takes a display number of its own at random, far from :0, and uses it once it answers;
# else another number is tried. A number whose lock is taken fails at once.
start_display() {
  local _
  for _ in $(seq 20); do
    number=$((100 + RANDOM % 800))
    Xvfb ":$number" -screen 0 1280x800x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    export DISPLAY=":$number"
    for _ in $(seq 50); do
      kill -0 "$XVFB_PID" 2>/dev/null || break
      xdpyinfo >/dev/null 2>&1 && return 0
      sleep 0.1
    done
    kill -9 "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
  done
  echo "no Xvfb display answers"
  cat "$WORK/xvfb.log"
  exit 1
}
start_display

# The server is waited for: one still shutting down removes its socket, which the next session's server may
# already have made again under the same display number.
cleanup() {
  [ -n "${APP_PID:-}" ] && kill "$APP_PID" 2>/dev/null
  kill "$XVFB_PID" 2>/dev/null
  wait "$XVFB_PID" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

mkdir -p "$FERROWEND_ARTIFACTS"
export XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# Every wait for a window gives up after this many seconds, so a program that shows none (a shell that
# exports QT_QPA_PLATFORM=offscreen, a crash) fails the test quickly.
WINDOW_WAIT_SECONDS=${WINDOW_WAIT_SECONDS:-20}

# The title as the X server holds it for the window manager to show.
title_of() {
  xprop -id "$1" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'
}

# The ids of the visible windows whose title is exactly TITLE.
windows_titled() {
  local window
  for window in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    [ "$(title_of "$window")" = "$1" ] && echo "$window"
  done
  return 0
}

# How many visible windows have exactly TITLE.
count_titled() { windows_titled "$1" | wc -l; }

# Says what is on the screen and fails.
report_windows() {
  local window
  echo "$1; visible titles:" >&2
  for window in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do echo "  '$(title_of "$window")'" >&2; done
  if [ -f "$WORK/app.log" ]; then sed 's/^/  app: /' "$WORK/app.log" >&2; fi
  screenshot "failure-$(basename "$0" .sh)-$(date +%s).png" 2>/dev/null || true
  return 1
}

# Prints the id of a window titled exactly TITLE, waiting until one is shown.
wait_for_title() {
  local deadline=$((SECONDS + WINDOW_WAIT_SECONDS)) first
  while [ "$SECONDS" -lt "$deadline" ]; do
    first=$(windows_titled "$1" | head -n 1)
    [ -n "$first" ] && { echo "$first"; return 0; }
    if [ -n "${APP_PID:-}" ] && ! kill -0 "$APP_PID" 2>/dev/null; then break; fi
    sleep 0.1
  done
  report_windows "no window titled '$1' within ${WINDOW_WAIT_SECONDS}s"
}

settings="$XDG_CONFIG_HOME/Parvolen.conf"
# Waits until grep, given its arguments, finds them in the settings file (a slow build takes a while to store
# a long list); fails after the wait.
wait_for_settings_grep() {
  local deadline=$((SECONDS + WINDOW_WAIT_SECONDS))
  while [ "$SECONDS" -lt "$deadline" ]; do
    grep -q "$@" "$settings" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "the settings file does not match grep $*:"
  cat "$settings"
  exit 1
}
wait_until_gone() {
  wait_for_count "$1" 0
}

# Starts the program on this display, whatever platform the calling shell names, and waits for its
# window; sets APP_PID, WINDOW, WIN_X and WIN_Y.
start_ferrowend() {
  env -u QT_QPA_PLATFORM "$1" >"$WORK/app.log" 2>&1 &
  APP_PID=$!
  # A server that stopped taking connections (seen now and then on a loaded machine) is replaced once.
  sleep 0.5
  if ! kill -0 "$APP_PID" 2>/dev/null && grep -q "could not connect to display" "$WORK/app.log"; then
    kill -9 "$XVFB_PID" 2>/dev/null
    start_display
    env -u QT_QPA_PLATFORM "$1" >"$WORK/app.log" 2>&1 &
    APP_PID=$!
  fi
  WINDOW=$(wait_for_title Ferrowend) || return 1
  # There is no window manager to give the new window the keyboard, as a desktop would.
  xdotool windowfocus --sync "$WINDOW"
  sleep 0.3
  eval "$(xdotool getwindowgeometry --shell "$WINDOW" | sed -n 's/^X=/WIN_X=/p; s/^Y=/WIN_Y=/p')"
}

# Clicks at a point given in the window's own pixels.
click_at() {
  xdotool mousemove $((WIN_X + $1)) $((WIN_Y + $2)) click 1
}

screenshot() {
  import -window root "$FERROWEND_ARTIFACTS/$1"
}

# Return in a file dialog whose name was just typed, once the name's completion list (a window of its own)
# has closed: on a loaded machine the list may still be open from the typing and would take the Return.
# A list that stays (a name that completes to itself) is closed by Escape, which then goes to the list
# and not to the dialog.
accept_file_dialog() {
  local deadline=$((SECONDS + 3))
  completion_open() { [ "$(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | wc -l)" -gt 2 ]; }
  while completion_open && [ "$SECONDS" -lt "$deadline" ]; do
    sleep 0.1
  done
  if completion_open; then
    xdotool key Escape
    deadline=$((SECONDS + 5))
    while completion_open && [ "$SECONDS" -lt "$deadline" ]; do
      sleep 0.1
    done
  fi
  xdotool key Return
  wait_until_gone "$1"
}

# The steps a user takes in the window, shared by the scenarios.

# "Add All HTML File(s) In Folder": FOLDER typed into the real folder picker.
add_folder_by_picker() {
  click_at 400 166
  wait_for_title 'Please select folder:' >/dev/null
  sleep 0.3
  xdotool type --delay 10 "$1"
  accept_file_dialog 'Please select folder:'
  wait_for_file_list_to_settle
}

# The scan goes on after the picker has closed, serving clicks as it goes: a "Start Searching" clicked
# before it ends searches a list still empty. It has ended when the list's header shows a count that
# stays the same.
wait_for_file_list_to_settle() {
  local deadline=$((SECONDS + WINDOW_WAIT_SECONDS)) header previous=
  while [ "$SECONDS" -lt "$deadline" ]; do
    header=$(import -window "$WINDOW" -crop 150x14+370+44 +repage -colorspace gray -format '%[fx:mean]' info: 2>/dev/null)
    if [ -n "$previous" ] && [ "$header" = "$previous" ] && awk "BEGIN { exit !($header < 0.97) }"; then
      return 0
    fi
    previous=$header
    sleep 0.3
  done
  report_windows "the file list shows no count within ${WINDOW_WAIT_SECONDS}s"
}

# "Start Searching", then the "Done." box closed.
search_until_done() {
  click_at 260 314
  wait_for_count Ferrowend 2
  xdotool key Return
  wait_for_count Ferrowend 1
}

# "Save Results As Text File": PATH typed into the real save dialog; fails when no file was written.
save_rows_as() {
  click_at 664 311
  wait_for_title 'Save List' >/dev/null
  sleep 0.5
  xdotool type --delay 10 "$1"
  accept_file_dialog 'Save List'
  # The rows are written after the dialog has closed; the file appears whole, by a rename.
  local deadline=$((SECONDS + WINDOW_WAIT_SECONDS))
  while [ ! -f "$1" ] && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.1; done
  [ -f "$1" ] || report_windows "no file saved as $1"
}
