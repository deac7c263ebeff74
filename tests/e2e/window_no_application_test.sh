#!/usr/bin/env bash
# The real program on an X display of a desktop that has no application at all (every folder of desktop
# entries and defaults empty): "Yes" to the samples question and "Open Selected File" each show a box (its
# text, the folder or file and GIO's reason, is in the screenshots), and the steps after them go on.
# Usage: window_no_application_test.sh FERROWEND_BINARY ARTIFACTS_FOLDER
set -euo pipefail
FERROWEND_ARTIFACTS=$2
source "$(dirname "$0")/XvfbSession.sh"

for name in HOME XDG_DATA_HOME XDG_DATA_DIRS XDG_CONFIG_DIRS; do
  mkdir -p "$WORK/$name"
  export "$name=$WORK/$name"
done

start_ferrowend "$1"
click_at 400 200                 # "Load Sample/Example Files"
wait_for_count Ferrowend 2       # the question
question=$(windows_titled Ferrowend | grep -vx "$WINDOW" | head -n 1)
xdotool key Return               # Yes: open the folder
for _ in $(seq 50); do windows_titled Ferrowend | grep -qx "$question" || break; sleep 0.1; done
wait_for_count Ferrowend 2       # nothing opens the folder: the box that says so
sleep 0.3
screenshot no-application-folder.png
xdotool key Return
wait_for_count Ferrowend 1
wait_for_settings_grep -qx 'Text1=table'   # the example term is set as before

search_until_done
click_at 700 35                  # the first row
click_at 664 276                 # "Open Selected File"
wait_for_count Ferrowend 2       # nothing opens the file
sleep 0.3
screenshot no-application-file.png
xdotool key Return
wait_for_count Ferrowend 1
echo "1 passed, 0 failed"
