#!/usr/bin/env bash
# The real program on an X display, driven by real input: three pages added through the real folder
# picker, entries of the file list dragged with the button held, and the new order read back from the
# rows of a search saved through the real save dialog.
# Usage: window_reorder_test.sh FERROWEND_BINARY ARTIFACTS_FOLDER
set -euo pipefail
FERROWEND_ARTIFACTS=$2
source "$(dirname "$0")/XvfbSession.sh"

site="$WORK/site"
mkdir -p "$site"
for name in a b c; do printf '<p>The %s table</p>\r\n' "$name" > "$site/$name.html"; done

# The entries of the file list stand one below the other, in the window's own pixels.
ENTRY_X=100
entry_y() { echo $((51 + 18 * $1)); }

# Presses on entry FROM and moves with the button held to entry TO in small steps, then releases.
drag_entry() {
  local y to_y step
  y=$(entry_y "$1")
  to_y=$(entry_y "$2")
  step=$([ "$to_y" -gt "$y" ] && echo 3 || echo -3)
  xdotool mousemove $((WIN_X + ENTRY_X)) $((WIN_Y + y)) mousedown 1
  while [ "$y" -ne "$to_y" ]; do
    y=$((y + step))
    [ $(((to_y - y) * step)) -lt 0 ] && y=$to_y
    xdotool mousemove $((WIN_X + ENTRY_X)) $((WIN_Y + y))
    sleep 0.02
  done
  xdotool mouseup 1
  sleep 0.2
}

start_ferrowend "$1"
click_at 250 248                 # the term box
xdotool type --delay 30 'table'
add_folder_by_picker "$site"
sleep 0.3

drag_entry 2 3                   # b down over c: a, c, b
drag_entry 3 1                   # b up over c and a: b, a, c
screenshot window-reorder-list.png

search_until_done
sleep 0.3
screenshot window-reorder-rows.png

save_rows_as "$WORK/rows.txt"
[ -f "$WORK/rows.txt" ] || { echo "no file saved"; exit 1; }

# Every row's first cell is the path of the file it was found in, in the order the run visited them.
found=$(grep "^$site/" "$WORK/rows.txt" | cut -f1 | xargs -n1 basename | tr '\n' ' ')
[ "$found" = "b.html a.html c.html " ] || { echo "rows in the order: $found"; cat "$WORK/rows.txt"; exit 1; }
echo "1 passed, 0 failed"
