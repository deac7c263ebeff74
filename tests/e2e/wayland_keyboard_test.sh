#!/usr/bin/env bash
# The real program natively on Wayland, in sway, driven by the keyboard alone: started with a folder
# argument, a term typed, Enter, the "Done." box closed by Enter, two rows ticked with Space, the rows
# copied and read back through the Wayland clipboard, then saved through the real save dialog.
# Usage: wayland_keyboard_test.sh FERROWEND_BINARY ARTIFACTS_FOLDER
set -euo pipefail
FERROWEND_ARTIFACTS=$2
source "$(dirname "$0")/WaylandSession.sh"

site="$WORK/site"
mkdir -p "$site"
printf 'one table here and another table there\r\n' > "$site/a.html"
printf 'no match\n' > "$site/b.html"
printf '<p>table</p>\n' > "$site/c d.html"

start_ferrowend "$1" "$site"
sleep 1                                   # the keyboard's focus reaches the new window
screenshot wayland-started.png
# The window is shown at its designed size (15960 x 6000 twips), which its fixed size makes sway float.
size=$(sway_tree | jq -r '.. | objects | select(.pid? != null and .name == "Ferrowend") | "\(.window_rect.width)x\(.window_rect.height)"')
[ "$size" = 1064x400 ] || report_windows "the window is $size, not 1064x400"
keys table                                # no click: the term box has the focus
keys -k Return                            # "Start Searching"
wait_for_count Ferrowend 2                # "Done."
keys -k Return
wait_for_count Ferrowend 1
screenshot wayland-done.png

# Tab follows the screen: the mode option, the set list, +, -, Load, Clr, Start, the case option, results.
keys -k Tab -k Tab -k Tab -k Tab -k Tab -k Tab -k Tab -k Tab -k Tab
keys -k space -k Down -k Down -k space    # the first and the third row ticked
keys -k Tab -k Tab -k Tab -k Tab -k Tab   # past Open, Open All, Save, Save As Excel: "Copy Results To Clipboard"
keys -k space
wait_for_count Ferrowend 2                # the confirmation
screenshot wayland-copied.png
keys -k Return
wait_for_count Ferrowend 1
as_session_user wl-paste -n -t text/plain > "$WORK/clipboard.txt"
as_session_user wl-paste -n -t text/html > "$WORK/clipboard.html"

keys -M shift -k Tab -k Tab -m shift      # "Save Results As Text File"
keys -k space
wait_for_count 'Save List' 1
keys "$WORK/saved list"
sleep 1                                   # the name's completion list, if any, closes
screenshot wayland-save.png
keys -k Return
wait_for_count 'Save List' 0
# The rows are written after the dialog has closed; the file appears whole, by a rename.
for _ in $(seq 100); do [ -f "$WORK/saved list" ] && break; sleep 0.1; done

# The designed text: ticked rows only, the File column padded to its widest cell over all rows (here
# "c d.html"), one TAB, the value without trailing spaces, CR LF; the value keeps the page's own line end.
printf '%s\t%s\r\n' "$site/a.html  " 'one table here and another tab...' "$site/c d.html" $'<p>table</p>\n...' \
  > "$WORK/expected.txt"
# The saved list: every row, a header line, a TAB after each cell.
{
  printf 'File\tValue\t\r\n'
  printf '%s\t%s\t\r\n' "$site/a.html" 'one table here and another tab...' "$site/a.html" \
    $'...re and another table there\r\n...' "$site/c d.html" $'<p>table</p>\n...'
} > "$WORK/expected saved list"

differs() {
  echo "$1 differs from the design:"
  od -c "$2" | head -20
  echo "expected:"
  od -c "$3" | head -20
  exit 1
}
cmp -s "$WORK/clipboard.txt" "$WORK/expected.txt" || differs "the clipboard's text" "$WORK/clipboard.txt" "$WORK/expected.txt"
[ "$(grep -o '<tr>' "$WORK/clipboard.html" | wc -l)" -eq 2 ] || { echo "the clipboard holds no HTML table of two rows"; exit 1; }
cmp -s "$WORK/saved list" "$WORK/expected saved list" ||
  differs "the saved list" "$WORK/saved list" "$WORK/expected saved list"
echo "1 passed, 0 failed"
