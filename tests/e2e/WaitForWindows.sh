# Sourced by the display sessions, which define count_titled TITLE (how many windows have exactly that
# title) and report_windows MESSAGE (says what is on the screen and fails).

# Waits until exactly COUNT windows have exactly TITLE; fails after the wait, or once the program ended.
wait_for_count() {
  local deadline=$((SECONDS + WINDOW_WAIT_SECONDS))
  while [ "$SECONDS" -lt "$deadline" ]; do
    [ "$(count_titled "$1")" -eq "$2" ] && return 0
    if [ -n "${APP_PID:-}" ] && ! kill -0 "$APP_PID" 2>/dev/null; then break; fi
    sleep 0.1
  done
  report_windows "expected $2 window(s) titled '$1' within ${WINDOW_WAIT_SECONDS}s"
}
