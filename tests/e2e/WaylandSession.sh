# Sourced by the Wayland scenarios: starts sway with its headless backend, as CI can run it, and cleans up
# on exit. sway refuses to run as root, so as root sway and the program run as the user nobody, each with
# a runtime folder of that user's own. Sets WORK (a temporary folder the session's user owns) and
# SWAYSOCK; FERROWEND_ARTIFACTS names where screenshots go. A compositor that cannot start here makes the
# scenario exit with SKIP_CODE after a one-line reason.
source "$(dirname "${BASH_SOURCE[0]}")/WaitForWindows.sh"

SKIP_CODE=77
skip() {
  echo "SKIPPED: $1"
  exit "$SKIP_CODE"
}

for tool in sway swaymsg wtype grim wl-paste jq; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/install-deps.sh installs it)"
done
compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" >/dev/null ||
  skip "Qt's Wayland plugin is not installed (Debian package qt6-wayland)"

as_user=()
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null || skip "running as root without setpriv, and sway refuses to run as root"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi

WORK=$(mktemp -d)
mkdir -p "$WORK/runtime" "$WORK/home" "$WORK/config"
chmod 700 "$WORK/runtime"
[ "$(id -u)" -eq 0 ] && chown -R 65534:65534 "$WORK"
mkdir -p "$FERROWEND_ARTIFACTS"

# What the session's user runs sees this environment and nothing of the calling shell's display.
# The sanitizer builds' options pass.
session_env=(env -i PATH="$PATH" HOME="$WORK/home" XDG_RUNTIME_DIR="$WORK/runtime"
  XDG_CONFIG_HOME="$WORK/config" LANG=C.UTF-8 ASAN_OPTIONS="${ASAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}")
as_session_user() {
  "${as_user[@]}" "${session_env[@]}" WAYLAND_DISPLAY="${WAYLAND_DISPLAY:-}" "$@"
}

# The scenario's own status is kept: a compositor that ended with a failure of its own (the one that
# could not start) must not turn a skip into a failure.
cleanup() {
  local status=$?
  set +e
  [ -n "${APP_PID:-}" ] && kill "$APP_PID" 2>/dev/null
  [ -n "${SWAY_PID:-}" ] && kill "$SWAY_PID" 2>/dev/null && wait "$SWAY_PID" 2>/dev/null
  rm -rf "$WORK"
  exit "$status"
}
trap cleanup EXIT

# One headless output of the X sessions' size, no bar; a title bar only on floating windows (the main
# window, whose size is fixed, and the dialogs), so that the screenshots show whose they are.
cat >"$WORK/sway.config" <<'CONFIG'
output HEADLESS-1 resolution 1280x800 position 0 0
default_border none
default_floating_border normal
focus_on_window_activation focus
CONFIG

"${as_user[@]}" "${session_env[@]}" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
  WLR_HEADLESS_OUTPUTS=1 sway -c "$WORK/sway.config" >"$WORK/sway.log" 2>&1 &
SWAY_PID=$!
for _ in $(seq 100); do
  kill -0 "$SWAY_PID" 2>/dev/null || break
  SWAYSOCK=$(compgen -G "$WORK/runtime/sway-ipc.*.sock" | head -n 1) || true
  WAYLAND_DISPLAY=$(cd "$WORK/runtime" && compgen -G "wayland-[0-9]" | head -n 1) || true
  [ -n "$SWAYSOCK" ] && [ -n "$WAYLAND_DISPLAY" ] && as_session_user swaymsg -s "$SWAYSOCK" -t get_version >/dev/null 2>&1 && break
  sleep 0.1
done
if [ -z "${SWAYSOCK:-}" ] || ! as_session_user swaymsg -s "$SWAYSOCK" -t get_version >/dev/null 2>&1; then
  skip "sway does not start here: $(grep -m 1 -iE 'error|fail|unable' "$WORK/sway.log" || tail -n 1 "$WORK/sway.log")"
fi
export SWAYSOCK WAYLAND_DISPLAY

WINDOW_WAIT_SECONDS=${WINDOW_WAIT_SECONDS:-20}

sway_tree() { as_session_user swaymsg -s "$SWAYSOCK" -t get_tree; }

# The number of windows whose title is exactly TITLE.
count_titled() {
  sway_tree | jq --arg title "$1" '[.. | objects | select(.pid? != null and .name == $title)] | length'
}

screenshot() {
  as_session_user grim "$WORK/shot.png" && cp "$WORK/shot.png" "$FERROWEND_ARTIFACTS/$1"
}

# Says what is on the screen and fails.
report_windows() {
  echo "$1; windows:" >&2
  sway_tree | jq -r '.. | objects | select(.pid? != null) | "  \(.name) \(.rect.width)x\(.rect.height)+\(.rect.x)+\(.rect.y) focused=\(.focused)"' >&2
  if [ -f "$WORK/app.log" ]; then sed 's/^/  app: /' "$WORK/app.log" >&2; fi
  screenshot "failure-$(basename "$0" .sh).png" 2>/dev/null || true
  exit 1
}

# Starts the program natively on Wayland with the given arguments and waits for its window.
start_ferrowend() {
  cd "$WORK"  # the save dialog opens here
  as_session_user QT_QPA_PLATFORM=wayland "$@" >"$WORK/app.log" 2>&1 &
  APP_PID=$!
  wait_for_count Ferrowend 1
}

# Keys to the focused window, as a keyboard sends them: wtype's arguments (-k NAME, text, ...). Each wtype
# hands the compositor a keymap of its own; a key sent at once after it was seen lost (the first letter of a
# term, a lone Return), so wtype waits a moment first.
keys() {
  as_session_user wtype -s 300 "$@"
  sleep 0.2
}
