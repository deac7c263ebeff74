#!/usr/bin/env bash
# The real program on an X display saves 50,000 rows where they cannot all go: a FIFO whose reader takes
# 100 bytes and quits, a FIFO that no program reads, the full device. Each is a report with its cause,
# shown at once; the window lives on and its next save writes every row.
# Usage: window_save_pipes_test.sh FERROWEND_BINARY ARTIFACTS_FOLDER
set -euo pipefail
FERROWEND_ARTIFACTS=$2
source "$(dirname "$0")/XvfbSession.sh"

site="$WORK/site"
mkdir -p "$site"
# Lines of 16 characters: no "table" spans two of the search's 65,536-character pieces.
yes '<td>table</td> ' | head -n 50000 > "$site/many.html" || true

start_ferrowend "$1"
click_at 250 248                 # the term box
xdotool type --delay 30 'table'
add_folder_by_picker "$site"
search_until_done

# "Save Results As Text File" onto PATH, then the report it gives within SECONDS, its screenshot, and OK.
save_fails() {
  click_at 664 311
  wait_for_title 'Save List' >/dev/null
  sleep 0.5
  xdotool type --delay 10 "$1"
  local typed=$SECONDS
  accept_file_dialog 'Save List'
  WINDOW_WAIT_SECONDS=$2 wait_for_title 'Application Error' >/dev/null
  echo "$1: reported after $((SECONDS - typed))s"
  screenshot "save-pipes-$3.png"
  xdotool key Return
  wait_until_gone 'Application Error'
  kill -0 "$APP_PID" || { echo "the window died"; exit 1; }
}

mkfifo "$WORK/quitter" "$WORK/unread"
head -c 100 "$WORK/quitter" > "$WORK/taken" &
save_fails "$WORK/quitter" 10 reader-quits
wait $!
[ "$(head -n 1 "$WORK/taken")" = $'File\tValue\t\r' ] || { echo "the reader got no rows"; exit 1; }

save_fails "$WORK/unread" 5 no-reader
save_fails /dev/full 10 full-device

save_rows_as "$WORK/saved.txt"
rows=$(grep -c $'\t\r$' "$WORK/saved.txt")
[ "$rows" -eq 50001 ] || { echo "the last save holds $rows lines, not 50,001"; exit 1; }
echo "1 passed, 0 failed"
