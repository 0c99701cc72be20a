#!/usr/bin/env bash
# Starts ktp0strv in a real X server (Xvfb) and uses it as a person would: types a code,
# presses Alt+K, waits for the preview, clicks the picture, closes the main window and answers
# the closing message. Screenshots of the main window, the preview and the closing message go
# to the folder given (default: out/schermate). Exits non-zero when a step does not happen.
#
#   scripts/schermate.sh [folder] [path to ktp0strv]
set -euo pipefail
radice=$(cd "$(dirname "$0")/.." && pwd)
uscita=${1:-"$radice/out/schermate"}
programma=${2:-"$radice/build/app/ktp0strv"}
mkdir -p "$uscita"

if [ -z "${DISPLAY:-}" ] || [ "${KTP_XVFB_INTERNO:-}" != 1 ]; then
  export KTP_XVFB_INTERNO=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$uscita" "$programma"
fi

attendi_finestra() { # title (regex); prints the window id
  for _ in $(seq 1 100); do
    if id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) && [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  echo "schermate.sh: no window '$1' appeared" >&2
  return 1
}
attendi_chiusura() { # window id
  for _ in $(seq 1 100); do
    xdotool getwindowname "$1" >/dev/null 2>&1 || return 0
    xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable' || return 0
    sleep 0.1
  done
  echo "schermate.sh: window $1 did not close" >&2
  return 1
}

export QT_QPA_PLATFORM=xcb
"$programma" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

principale=$(attendi_finestra '13-09-2003')
sleep 0.5
xdotool windowactivate --sync "$principale" 2>/dev/null || xdotool windowfocus --sync "$principale"
xdotool type --delay 50 'abc123'
sleep 0.3
import -window "$principale" "$uscita/principale.png"

xdotool key alt+k
anteprima=
for _ in $(seq 1 100); do
  anteprima=$(xdotool search --onlyvisible --name '13-09-2003' 2>/dev/null | grep -v "^$principale\$" | head -n 1 || true)
  [ -n "$anteprima" ] && break
  sleep 0.1
done
[ -n "$anteprima" ] || { echo "schermate.sh: no preview window" >&2; exit 1; }
sleep 0.5
import -window "$anteprima" "$uscita/anteprima.png"
# The picture starts 255 twips (17 pixels at 96 dpi) from the window's top and left edges.
xdotool mousemove --window "$anteprima" 200 200 click 1
attendi_chiusura "$anteprima"

xdotool windowactivate --sync "$principale" 2>/dev/null || xdotool windowfocus --sync "$principale"
xdotool key alt+less
messaggio=$(attendi_finestra '^KTP0STRV - Orzan Strivio$')
sleep 0.3
import -window "$messaggio" "$uscita/chiusura.png"
xdotool key --window "$messaggio" Return 2>/dev/null || true
xdotool windowactivate --sync "$messaggio" 2>/dev/null || true
xdotool key Return
for _ in $(seq 1 50); do
  kill -0 $pid 2>/dev/null || break
  sleep 0.1
done
if kill -0 $pid 2>/dev/null; then
  echo "schermate.sh: the program did not end after the closing message" >&2
  exit 1
fi
trap - EXIT
wait $pid
echo "screenshots in $uscita"
