#!/usr/bin/env bash
# con_gestor.sh PROGRAM [ARGS...]: runs a window test on a display of its own, an X server in
# memory (Xvfb, 1366x768) with a window manager, as a bookkeeper's desktop shows the program's
# windows: which window is active, where the focus goes and where the frame lies are the manager's.
#   VORLAN_GESTOR        the manager: openbox (the default) or icewm.
#   VORLAN_GESTOR_LENTO  set: the manager runs slowed in a known way, paused 250 ms of every 350
#                        (SIGSTOP / SIGCONT), as on a busy machine: it tells of what it did late.
#                        "PAUSE/PERIOD" (milliseconds, "1200/1300") chooses another rhythm.
# Where no display server can start, the test is reported skipped (exit 77) with the reason; with
# VORLAN_CI set that is a failure.
set -u
sin_pantalla() {
  echo "no display server: $1" >&2
  if [ -n "${VORLAN_CI:-}" ]; then exit 1; fi
  exit 77
}
gestor="${VORLAN_GESTOR:-openbox}"
case "$gestor" in
  openbox) orden=(openbox --sm-disable) ;;
  icewm) orden=(icewm) ;;
  *) echo "VORLAN_GESTOR: unknown window manager '$gestor' (openbox or icewm)" >&2; exit 2 ;;
esac
command -v Xvfb >/dev/null 2>&1 || sin_pantalla "Xvfb is not installed (cmake/deps.sh installs it)"
command -v "$gestor" >/dev/null 2>&1 || sin_pantalla "$gestor is not installed (cmake/deps.sh installs it)"
trabajo="$(mktemp -d "${TMPDIR:-/tmp}/pantalla.XXXXXX")" || sin_pantalla "no scratch folder"
xvfb_pid=""
wm_pid=""
lento_pid=""
terminar() {
  if [ -n "$lento_pid" ]; then kill "$lento_pid" 2>/dev/null; wait "$lento_pid" 2>/dev/null; fi
  # A paused manager takes its end only once it runs again.
  [ -n "$wm_pid" ] && kill -CONT "$wm_pid" 2>/dev/null && kill "$wm_pid" 2>/dev/null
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
HOME="$trabajo" XDG_CONFIG_HOME="$trabajo" "${orden[@]}" >"$trabajo/wm.log" 2>&1 &
wm_pid=$!
# The manager is running once it owns the screen's selection (the root window names it).
for _ in $(seq 100); do
  if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then break; fi
  kill -0 "$wm_pid" 2>/dev/null || break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
  sin_pantalla "$gestor did not start: $(tail -3 "$trabajo/wm.log" | tr '\n' ' ')"
if [ -n "${VORLAN_GESTOR_LENTO:-}" ]; then
  pausa=250 periodo=350
  if [[ "$VORLAN_GESTOR_LENTO" =~ ^([0-9]+)/([0-9]+)$ ]] && [ "${BASH_REMATCH[1]}" -lt "${BASH_REMATCH[2]}" ]; then
    pausa="${BASH_REMATCH[1]}" periodo="${BASH_REMATCH[2]}"
  fi
  a_segundos() { printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)); }
  parado="$(a_segundos "$pausa")" corriendo="$(a_segundos $((periodo - pausa)))"
  (
    trap 'kill -CONT "$wm_pid" 2>/dev/null; exit 0' TERM
    while kill -STOP "$wm_pid" 2>/dev/null; do
      sleep "$parado"
      kill -CONT "$wm_pid" 2>/dev/null || break
      sleep "$corriendo"
    done
  ) &
  lento_pid=$!
fi
export QT_QPA_PLATFORM=xcb
export VORLAN_GESTOR_VENTANAS="$gestor"
# The manager's process, for a test that holds it still a moment (SIGSTOP, then SIGCONT).
export VORLAN_GESTOR_PID="$wm_pid"
"$@"
