#!/usr/bin/env bash
# The real program on an X display, driven by real input: a term typed, a folder of pages added through
# the real folder picker (its path typed), a search started, its "Done." box seen and closed.
# Usage: window_folder_search_test.sh FERROWEND_BINARY ARTIFACTS_FOLDER
set -euo pipefail
FERROWEND_ARTIFACTS=$2
source "$(dirname "$0")/XvfbSession.sh"

site="$WORK/site"
mkdir -p "$site/guide"
printf '<html><body><table><tr><td>one</td></tr></table></body></html>\r\n' > "$site/index.html"
printf '<p>No tables here.</p>\n<table class="wide"></table>\n' > "$site/guide/tables.html"
printf 'table, but not a page\n' > "$site/notes.txt"

count_windows() { xdotool search --onlyvisible --name '^Ferrowend$' 2>/dev/null | wc -l; }
wait_for_windows() {
  for _ in $(seq 100); do
    [ "$(count_windows)" -eq "$1" ] && return 0
    sleep 0.1
  done
  echo "expected $1 window(s) named Ferrowend, found $(count_windows)"
  screenshot failure.png
  exit 1
}

start_ferrowend "$1"
click_at 250 248                 # the term box
xdotool type --delay 30 'table'
add_folder_by_picker "$site"

click_at 260 314                 # "Start Searching"
wait_for_windows 2               # the "Done." box carries the application title
screenshot window-search-done.png
xdotool key Return
wait_for_windows 1
sleep 0.3
screenshot window-search-rows.png

grep -qx "LastFolder=$site" "$settings" || { echo "the chosen folder is not stored"; cat "$settings"; exit 1; }
echo "1 passed, 0 failed"
