#!/usr/bin/env bash
# The real program on an X display: a search, two rows ticked with real clicks, the rows copied and read
# back from the X clipboard, the results saved through the real save dialog, and the workbook shown by
# LibreOffice Calc when it is installed.
# Usage: window_outputs_test.sh FERROWEND_BINARY ARTIFACTS_FOLDER
set -euo pipefail
FERROWEND_ARTIFACTS=$2
source "$(dirname "$0")/XvfbSession.sh"

site="$WORK/site"
mkdir -p "$site"
printf 'one table here and another table there\r\n' > "$site/a.html"
printf 'no match\n' > "$site/b.html"
printf '<p>table</p>\n' > "$site/c d.html"

start_ferrowend "$1"
click_at 250 248                 # the term box
xdotool type --delay 30 'table'
add_folder_by_picker "$site"
search_until_done

# Tick the first and the third row with real clicks on their check boxes.
click_at 547 35
click_at 547 71
sleep 0.3
screenshot outputs-ticked.png

save_rows_as "$WORK/saved list"

# The clipboard's designed text, worked out from the saved rows: rows 1 and 3 ticked, the File column
# padded to its widest cell over all rows, the last cell without trailing spaces.
/usr/bin/python3 - "$WORK/saved list" "$WORK/expected.txt" "$site" <<'PY'
import sys
import re
text = open(sys.argv[1], "rb").read().decode("cp1252")
assert text.startswith("File\tValue\t\r\n"), text
# A value may hold a line break of its own; every row starts with a path of the site.
rows = re.findall(r"(" + re.escape(sys.argv[3]) + r"/[^\t]*)\t(.*?)\t\r\n", text[len("File\tValue\t\r\n"):], re.S)
assert [r[0] for r in rows] == [sys.argv[3] + "/a.html"] * 2 + [sys.argv[3] + "/c d.html"], rows
width = max(len(r[0]) for r in rows)
text = "".join(r[0].ljust(width) + "\t" + r[1].rstrip(" ") + "\r\n" for r in (rows[0], rows[2]))
open(sys.argv[2], "wb").write(text.encode("utf-8"))
PY

click_at 664 344                 # "Copy Results To Clipboard"
wait_for_count Ferrowend 2       # the confirmation
sleep 0.3
screenshot outputs-copied.png
xdotool key Return
wait_for_count Ferrowend 1
xclip -selection clipboard -o > "$WORK/clipboard.txt"
xclip -selection clipboard -o -t text/html > "$WORK/clipboard.html"
if ! cmp "$WORK/clipboard.txt" "$WORK/expected.txt"; then
  echo "the clipboard text differs"; od -c "$WORK/clipboard.txt" | head -20; od -c "$WORK/expected.txt" | head -20
  exit 1
fi
[ "$(grep -o '<tr>' "$WORK/clipboard.html" | wc -l)" -eq 2 ] || { echo "no HTML table of two rows"; exit 1; }
grep -qF ">$site/c d.html</td>" "$WORK/clipboard.html" || { echo "the HTML lacks the path"; exit 1; }

# The workbook in LibreOffice Calc, when it is installed.
if command -v soffice >/dev/null && [ -n "$(find /usr/share/applications -name libreoffice-calc.desktop)" ]; then
  click_at 928 311               # "Save Results As Excel File"
  for _ in $(seq 600); do
    xdotool search --onlyvisible --name 'Untitled 1 - LibreOffice Calc' >/dev/null 2>&1 && break
    sleep 0.1
  done
  xdotool search --onlyvisible --name 'Untitled 1 - LibreOffice Calc' >/dev/null ||
    { echo "LibreOffice Calc did not show the workbook"; screenshot outputs-failure.png; exit 1; }
  sleep 2
  screenshot outputs-calc.png
fi

echo "1 passed, 0 failed"
