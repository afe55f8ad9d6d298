#!/usr/bin/env bash
# con_gestor.sh PROGRAM [ARGS...]: runs a window test on a display of its own, an X server in
# memory (Xvfb, 1366x768) with a window manager (openbox), as a bookkeeper's desktop shows the
# program's windows: which window is active and where the focus goes are the manager's.
# Where no display server can start, the test is reported skipped (exit 77) with the reason; with
# VORLAN_CI set that is a failure.
set -u
sin_pantalla() {
  echo "no display server: $1" >&2
  if [ -n "${VORLAN_CI:-}" ]; then exit 1; fi
  exit 77
}
command -v Xvfb >/dev/null 2>&1 || sin_pantalla "Xvfb is not installed (cmake/deps.sh installs it)"
command -v openbox >/dev/null 2>&1 || sin_pantalla "openbox is not installed (cmake/deps.sh installs it)"
trabajo="$(mktemp -d "${TMPDIR:-/tmp}/pantalla.XXXXXX")" || sin_pantalla "no scratch folder"
xvfb_pid=""
wm_pid=""
terminar() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$trabajo"
}
trap terminar EXIT
# The server picks a free display and writes its number to the descriptor it is given.
exec 3>"$trabajo/display"
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp -noreset >"$trabajo/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do
  [ -s "$trabajo/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
[ -s "$trabajo/display" ] || sin_pantalla "Xvfb did not start: $(tail -3 "$trabajo/xvfb.log" | tr '\n' ' ')"
export DISPLAY=":$(head -1 "$trabajo/display")"
HOME="$trabajo" XDG_CONFIG_HOME="$trabajo" openbox --sm-disable >"$trabajo/wm.log" 2>&1 &
wm_pid=$!
# The manager is running once it owns the screen's selection (the root window names it).
for _ in $(seq 100); do
  if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then break; fi
  kill -0 "$wm_pid" 2>/dev/null || break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
  sin_pantalla "openbox did not start: $(tail -3 "$trabajo/wm.log" | tr '\n' ' ')"
export QT_QPA_PLATFORM=xcb
export VORLAN_GESTOR_VENTANAS=openbox
"$@"
