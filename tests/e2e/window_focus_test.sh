#!/usr/bin/env bash
# The real program on an X display without a window manager, driven by the keyboard alone with the pointer
# outside the window: once a dialog closes, the keyboard is back on the control that had it. A message box
# from the term box, then an input box, a file dialog and the folder picker, each opened from its focused
# button and cancelled, then opened again by the same key.
# Usage: window_focus_test.sh FERROWEND_BINARY ARTIFACTS_FOLDER
set -euo pipefail
FERROWEND_ARTIFACTS=$2
source "$(dirname "$0")/XvfbSession.sh"

wait_for_setting() { wait_for_settings_grep -xF "$1"; }
# Waits until the main window holds the X keyboard focus again; keys sent before would go nowhere.
wait_for_focus_back() {
  local deadline=$((SECONDS + WINDOW_WAIT_SECONDS))
  while [ "$SECONDS" -lt "$deadline" ]; do
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$WINDOW" ] && return 0
    sleep 0.1
  done
  report_windows "the window did not get the keyboard back within ${WINDOW_WAIT_SECONDS}s"
}

start_ferrowend "$1"
# Away from the window: without a window manager, X gives keys that no window holds to the window under
# the pointer, which would hide a lost focus.
xdotool mousemove 0 0
xdotool type --delay 40 'ab'              # the term box has the focus at start
wait_for_setting 'Text1=ab'
xdotool key Return                        # no file added: a message box
wait_for_count Ferrowend 2
xdotool key Return
wait_for_count Ferrowend 1
wait_for_focus_back
xdotool type --delay 40 'cd'              # no click: the term box again
wait_for_setting 'Text1=abcd'

# KEY opens the dialog titled TITLE from the focused button; Escape closes it. Twice: the second time the
# button must have the keyboard back.
opens_twice() {
  local key=$1 title=$2 count=$3
  for _ in 1 2; do
    xdotool key "$key"
    if [ "$count" -gt 0 ]; then wait_for_count "$title" "$count"; else wait_for_title "$title" >/dev/null; fi
    sleep 0.3
    xdotool key Escape
    if [ "$count" -gt 0 ]; then wait_for_count "$title" $((count - 1)); else wait_until_gone "$title"; fi
    wait_for_focus_back
  done
}

xdotool key Tab Tab Tab                   # "Search for multiple:", the set list, "+"
opens_twice space Ferrowend 2             # "Enter set:"
xdotool key Tab Tab                       # "-", "Load"
opens_twice Return 'Load List(s) - Hold Ctrl to select multiple list files' 0
xdotool key shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
opens_twice space 'Please select folder:' 0  # "Add All HTML File(s) In Folder"
screenshot window-focus-end.png
echo "1 passed, 0 failed"
