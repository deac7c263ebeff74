# Sourced by the real-window tests: starts a private Xvfb display and cleans it up on exit.
# Sets DISPLAY and WORK (a temporary folder); FERROWEND_ARTIFACTS names where screenshots go.

WORK=$(mktemp -d)
for number in $(seq 90 140); do
  [ -e "/tmp/.X${number}-lock" ] && continue
  Xvfb ":${number}" -screen 0 1280x800x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  export DISPLAY=":${number}"
  for _ in $(seq 50); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && break
    sleep 0.1
  done
  xdotool getdisplaygeometry >/dev/null 2>&1 && break
  kill "$XVFB_PID" 2>/dev/null
  XVFB_PID=
done
[ -n "${XVFB_PID:-}" ] || { echo "no Xvfb display could be started"; exit 1; }

cleanup() {
  [ -n "${APP_PID:-}" ] && kill "$APP_PID" 2>/dev/null
  kill "$XVFB_PID" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

mkdir -p "$FERROWEND_ARTIFACTS"
export XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# Starts the program and waits for its window; sets APP_PID, WINDOW, WIN_X and WIN_Y.
start_ferrowend() {
  "$1" >"$WORK/app.log" 2>&1 &
  APP_PID=$!
  WINDOW=$(xdotool search --sync --onlyvisible --name '^Ferrowend$' | head -n 1)
  eval "$(xdotool getwindowgeometry --shell "$WINDOW" | sed -n 's/^X=/WIN_X=/p; s/^Y=/WIN_Y=/p')"
}

# Clicks at a point given in the window's own pixels.
click_at() {
  xdotool mousemove $((WIN_X + $1)) $((WIN_Y + $2)) click 1
}

screenshot() {
  import -window root "$FERROWEND_ARTIFACTS/$1"
}
