#!/usr/bin/env bash
# A real-window test fails, quickly and saying why, when the program shows no window: here a program
# that never opens one stands in for a shell that exports QT_QPA_PLATFORM=offscreen.
# Usage: window_gives_up_test.sh ARTIFACTS_FOLDER
set -euo pipefail
FERROWEND_ARTIFACTS=$1/gives-up  # its failure screenshot is expected: kept apart from the others
WINDOW_WAIT_SECONDS=3
source "$(dirname "$0")/XvfbSession.sh"

silent="$WORK/no-window"
printf '#!/bin/sh\nexec sleep 600\n' > "$silent"
chmod +x "$silent"

if start_ferrowend "$silent" 2>"$WORK/reason"; then
  echo "a program without a window was taken for Ferrowend"
  exit 1
fi
grep -q "no window titled 'Ferrowend' within 3s" "$WORK/reason" || { cat "$WORK/reason"; exit 1; }
echo "1 passed, 0 failed"
