#!/usr/bin/env bash
# The real program on an X display: "Load Sample/Example Files" pressed, its question answered No (no file
# manager opens), "Start Searching" pressed with the example term it sets, and the rows saved through the
# real save dialog hold every sample page. Run on the build tree and on an installed tree alike.
# Usage: window_samples_test.sh FERROWEND_BINARY ARTIFACTS_FOLDER [SAMPLES_FOLDER]
# (SAMPLES_FOLDER defaults to the Samples folder beside the program.)
set -euo pipefail
FERROWEND_ARTIFACTS=$2
samples=${3:-$(dirname "$(readlink -f "$1")")/Samples}
source "$(dirname "$0")/XvfbSession.sh"

pages=$(find "$samples" -maxdepth 1 -type f -name '*.html' | sort)
[ "$(echo "$pages" | wc -l)" -ge 5 ] || { echo "too few sample pages in $samples"; exit 1; }

start_ferrowend "$1"
click_at 400 200                 # "Load Sample/Example Files"
wait_for_count Ferrowend 2       # the question carries the application title
screenshot samples-question.png
xdotool key Escape               # No: the folder is not opened
wait_for_count Ferrowend 1
sleep 0.3

click_at 260 314                 # "Start Searching", for the term the button set
wait_for_count Ferrowend 2       # "Done."
xdotool key Return
wait_for_count Ferrowend 1
sleep 0.3
screenshot samples-rows.png

save_rows_as "$WORK/rows.txt"
sleep 0.3
[ -f "$WORK/rows.txt" ] || { report_windows "no rows saved"; exit 1; }

grep -qx 'Text1=table' "$settings" || { echo "the example term is not stored"; cat "$settings"; exit 1; }
if grep -qx 'Option4=True' "$settings"; then echo "term-set mode is stored"; cat "$settings"; exit 1; fi
missing=0
while IFS= read -r page; do
  count=$(grep -caF "$page"$'\t' "$WORK/rows.txt" || true)
  echo "$count rows: $page"
  [ "$count" -gt 0 ] || missing=1
done <<< "$pages"
[ "$missing" -eq 0 ] || { echo "a sample page gave no row"; exit 1; }
echo "1 passed, 0 failed"
