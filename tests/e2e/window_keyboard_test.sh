#!/usr/bin/env bash
# The real program on an X display, driven by the keyboard alone where the window allows it: the term box
# has the focus at start, Tab follows the screen, Enter and Space press the focused button, Enter in the
# term box searches for its term (in set mode too) and Escape stops a long run of the set.
# Usage: window_keyboard_test.sh FERROWEND_BINARY ARTIFACTS_FOLDER
set -euo pipefail
FERROWEND_ARTIFACTS=$2
source "$(dirname "$0")/XvfbSession.sh"

# Waits until the settings file holds LINE exactly.
wait_for_setting() { wait_for_settings_grep -xF "$1"; }

# A long run in set mode: each page is searched once for every term.
pages="$WORK/pages"
mkdir -p "$pages"
head -c 150000 /dev/urandom | base64 -w 100 > "$pages/page001.html"
for n in $(seq -w 2 200); do cp "$pages/page001.html" "$pages/page$n.html"; done
terms="$WORK/terms.txt"
seq -f 'Q%05g' 2000 > "$terms"

start_ferrowend "$1"
xdotool type --delay 40 'needle'          # no click: the term box has the focus
wait_for_setting 'Text1=needle'

xdotool key Tab Tab Tab                   # "Search for multiple:", the set list, "+"
xdotool key Return
wait_for_count Ferrowend 2                # "Enter set:"
xdotool key ctrl+a
xdotool type --delay 30 'red'
xdotool key Return
wait_for_count Ferrowend 1
wait_for_setting 'FindSets=::red'
wait_for_setting 'Option4=True'           # the set list took the focus on the way

xdotool key Tab space                     # "-" with nothing selected removes nothing
sleep 0.5
wait_for_setting 'FindSets=::red'

xdotool key Tab Return                    # "Load"
wait_for_title 'Load List(s) - Hold Ctrl to select multiple list files' >/dev/null
sleep 0.3
xdotool type --delay 10 "$terms"
accept_file_dialog 'Load List(s) - Hold Ctrl to select multiple list files'
wait_for_settings_grep '^FindSets=::red::Q00001::Q00002'

click_at 400 166                          # "Add All HTML File(s) In Folder"
wait_for_title 'Please select folder:' >/dev/null
sleep 0.3
xdotool type --delay 10 "$pages"
accept_file_dialog 'Please select folder:'

click_at 250 248                          # back to the term box
xdotool key Return                        # searches for the term shown, "Search for this:" again
wait_for_setting 'Option3=True'
wait_for_count Ferrowend 2                # "Done."
xdotool key Return
wait_for_count Ferrowend 1

xdotool key Tab Tab                       # the set list takes the focus: "Search for multiple:"
wait_for_setting 'Option4=True'
xdotool key Tab Tab Tab Tab Tab           # "+", "-", "Load", "Clr", "Start Searching"
xdotool key Return
sleep 2
screenshot window-keyboard-running.png
xdotool key Escape                        # "Stop Searching"

# The run ends within the file it was searching: the program falls idle, and no "Done." box comes.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$APP_PID/stat"; }
idle=
previous=$(cpu_ticks)
for _ in $(seq "$WINDOW_WAIT_SECONDS"); do
  sleep 1
  now=$(cpu_ticks)
  if [ $((now - previous)) -le 5 ]; then idle=1; break; fi
  previous=$now
done
[ -n "$idle" ] || report_windows "the search still runs ${WINDOW_WAIT_SECONDS}s after Escape"
wait_for_count Ferrowend 1
screenshot window-keyboard-stopped.png
echo "1 passed, 0 failed"
