#!/usr/bin/env bash
# Takes the screenshot the AppStream data shows: the window with the rows the example term finds in the
# example pages. The rows show the pages' paths, so take it from the installed package, for instance with
# the package's tree laid over /usr in a mount namespace of its own (as root):
#   unshare -m sh -c 'mount -t overlay overlay -o lowerdir=ROOT/usr:/usr /usr &&
#                     tests/e2e/window_screenshot.sh /usr/bin/ferrowend data/screenshots/ferrowend.png'
# where ROOT holds the unpacked package (dpkg-deb -x).
# Usage: window_screenshot.sh FERROWEND_BINARY OUT_PNG
set -euo pipefail
FERROWEND_ARTIFACTS=$(mktemp -d)
out=$(readlink -f "$2")
source "$(dirname "$0")/XvfbSession.sh"

start_ferrowend "$1"
click_at 400 200                 # "Load Sample/Example Files"
wait_for_count Ferrowend 2
xdotool key Escape               # No: the folder is not opened
wait_for_count Ferrowend 1
search_until_done
sleep 0.5
import -window "$WINDOW" "$out"
rm -rf "$FERROWEND_ARTIFACTS"
echo "$out"
