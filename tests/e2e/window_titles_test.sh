#!/usr/bin/env bash
# The real program on an X display: every title as the X server holds it is exactly the designed one
# (nothing appended), and the frames are white inside.
# Usage: window_titles_test.sh FERROWEND_BINARY ARTIFACTS_FOLDER
set -euo pipefail
FERROWEND_ARTIFACTS=$2
source "$(dirname "$0")/XvfbSession.sh"

page="$WORK/page.html"
printf '<p>term</p>\n' > "$page"

start_ferrowend "$1"
[ "$(title_of "$WINDOW")" = "Ferrowend" ]

# Inside "Case Options", right of "Match case": white, as the window.
screenshot window-titles-start.png
inside=$(convert "$FERROWEND_ARTIFACTS/window-titles-start.png" -format "%[hex:p{$((WIN_X + 408)),$((WIN_Y + 375))}]" info:)
[ "$inside" = "FFFFFF" ] || { echo "the frame is #$inside inside, not white"; exit 1; }

xdotool key Return                                   # the term box has the focus: an empty term
wait_for_count Ferrowend 2                           # "You forgot to input search text"
xdotool key Return
wait_for_count Ferrowend 1

click_at 400 166                                     # "Add All HTML File(s) In Folder"
wait_for_title 'Please select folder:' >/dev/null
xdotool key Escape
wait_until_gone 'Please select folder:'

click_at 250 166                                     # "Add HTML File(s)"
wait_for_title 'Add File(s) - Hold Ctrl to select multiple files' >/dev/null
sleep 0.3
screenshot window-titles-add-files.png
xdotool type --delay 10 "$page"
accept_file_dialog 'Add File(s) - Hold Ctrl to select multiple files'

rm "$page"                                           # the search cannot open it: the error report
click_at 250 248
xdotool type --delay 30 'term'
xdotool key Return
wait_for_title 'Application Error' >/dev/null
screenshot window-titles-error-report.png
xdotool key Return
wait_until_gone 'Application Error'
echo "1 passed, 0 failed"
