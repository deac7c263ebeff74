#!/usr/bin/env bash
# The real program on an X display: pages whose snippets hold line breaks and tabs are searched, and the
# results show each snippet on one line with marks for them and the match highlighted; the headers count
# the files and rows. Screenshots of the rows and of a row's tooltip are kept.
# Usage: window_snippet_marks_test.sh FERROWEND_BINARY ARTIFACTS_FOLDER
set -euo pipefail
FERROWEND_ARTIFACTS=$2
source "$(dirname "$0")/XvfbSession.sh"

site="$WORK/site"
deep="$site/guides/2024/reference/chapters/appendix"
mkdir -p "$deep"
printf '<html>\r\n<head><title>Name list</title></head>\r\n<body>\r\n\t<h1>Names</h1>\r\n\t<p>Each name below\r\nlinks to its page.</p>\r\n</body>\r\n</html>\r\n' > "$site/index.html"
printf '<ul>\n\t<li>first name</li>\n\t<li>last name</li>\n</ul>\n' > "$site/list.html"
printf '<table>\n<tr>\n\t<td>Name:</td>\t<td>Value</td>\n</tr>\n</table>\n' > "$deep/name-table.html"

# Gives up after about ten seconds instead of waiting for ever.
wait_until() {
  for _ in $(seq 100); do
    "$@" && return 0
    sleep 0.1
  done
  echo "gave up waiting for: $*"
  screenshot snippet-marks-failure.png
  exit 1
}

start_ferrowend "$1"
click_at 250 248                 # the term box
xdotool type --delay 30 'name'
add_folder_by_picker "$site"
search_until_done
xdotool windowfocus "$WINDOW"
click_at 900 71                  # selects the third row, to show how a selected row reads
xdotool mousemove $((WIN_X + 300)) $((WIN_Y + 390))   # away from the lists
sleep 0.5
import -window "$WINDOW" "$FERROWEND_ARTIFACTS/window-snippet-marks.png"

# The matches are drawn on their highlight: one patch per row is in the results list's area.
highlighted=$(convert "$FERROWEND_ARTIFACTS/window-snippet-marks.png" -crop 520x248+536+8 +repage \
  -fill black +opaque 'rgb(255,226,120)' -fill white -opaque 'rgb(255,226,120)' \
  -format '%[fx:round(mean*w*h)]' info:)
[ "$highlighted" -gt 300 ] || { echo "no highlighted match in the results ($highlighted pixels)"; exit 1; }

# A row's tooltip: the whole path and value. Qt shows tooltips in the active window only, and without a
# window manager closing the message box leaves none active.
xdotool windowfocus "$WINDOW"
shown_windows() { xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | wc -l; }
before=$(shown_windows)
xdotool mousemove $((WIN_X + 560)) $((WIN_Y + 40))
sleep 0.2
xdotool mousemove $((WIN_X + 562)) $((WIN_Y + 41))
tooltip_shown() { [ "$(shown_windows)" -gt "$before" ]; }
wait_until tooltip_shown
sleep 0.3
screenshot window-snippet-tooltip.png

kill "$APP_PID"
wait "$APP_PID" 2>/dev/null || true
APP_PID=
echo "1 passed, 0 failed"
