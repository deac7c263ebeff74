#!/usr/bin/env bash
# The real program on an X display: a term typed through real X input is stored in the settings file.
# Usage: window_typing_test.sh FERROWEND_BINARY ARTIFACTS_FOLDER
set -euo pipefail
FERROWEND_ARTIFACTS=$2
source "$(dirname "$0")/XvfbSession.sh"

start_ferrowend "$1"
# The term box: frame at (8, 217), box at (160, 20) inside it, 344 x 23.
click_at 250 248
xdotool type --delay 40 'needle'
wait_for_settings_grep -x 'Text1=needle'
screenshot window-typed-term.png
grep -q '^\[Ferrowend\]' "$settings" || { echo "no [Ferrowend] section in the settings file"; cat "$settings"; exit 1; }
echo "1 passed, 0 failed"
