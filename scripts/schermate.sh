#!/usr/bin/env bash
# Starts ktp0strv in a real X server (Xvfb) and uses it as a person would: types a code,
# opens the template dialog (Alt+M, a filter typed) and the correction dialog (Alt+R), ticks the
# module on the printer's dots (Alt+T), opens the job-file menu (Alt+I) and the list dialog
# on a list file (Alt+D D, the file typed in the file dialog), presses
# Alt+K, waits for the preview, clicks the picture, shows the second sheet of a list of 45 codes
# in the preview (Ctrl+Page Down), closes the main window and answers the
# closing message. With the tests' private scheduler (CUPS_SERVER) it also prints once and shows
# the job in the status line, then starts the program again on its DYMO label printer, chooses
# the DYMO 99012 template and shows the preview of the label turned as it prints. Screenshots of
# the main window, the dialogs, the menu, the status line, the previews and the closing message
# go to the folder given (default: out/schermate).
#
# It also makes a series in its dialog with Enter in the schema (the dialog stays, nothing runs),
# and saves and restores the defaults (the status line's words, the question answered No,
# then Yes), with a settings folder of its own.
#
# Then the same again on a 1024x600 screen under a window manager (openbox), whose frames take
# room, at Qt's scale 1 and 1.25: first a code too wide for the label, whose question (buttons
# "Sì" and "No") is answered No, and the empty preview that follows is closed, then the window
# scrolled to its end (the menu bar and the status line stay where they are). These
# screenshots show the whole screen and go to the subfolders 1024x600/ and
# 1024x600-scala-1.25/; every window, with its frame, must lie inside the screen.
# With the private scheduler, the labels sent to its ZPL and DYMO queues also go to etichette/
# as pictures decoded from the drivers' bytes.
# Exits non-zero when a step does not happen.
#
#   scripts/schermate.sh [folder] [path to ktp0strv]
set -euo pipefail
radice=$(cd "$(dirname "$0")/.." && pwd)
uscita=${1:-"$radice/out/schermate"}
programma=${2:-"$radice/build/app/ktp0strv"}
mkdir -p "$uscita"

# Only with a private scheduler named by CUPS_SERVER, never on the system's printers.
scheduler_privato() {
  [ -n "${CUPS_SERVER:-}" ] && [ "${CUPS_SERVER#/}" != "$CUPS_SERVER" ] &&
    [ "$CUPS_SERVER" != /run/cups/cups.sock ]
}

# With the tests' private scheduler: what its label printers were sent, as pictures. One
# 2 x 1 in label through the ZPL driver (203 dpi) and a DYMO 99012 label through the DYMO
# driver (300 dpi, turned to fit), each decoded from the driver's bytes into PNG files, with a
# line giving what it reads and its bars and spaces in the printer's dots (etichette.txt).
etichette_stampate() {
  local cartella=$1 uscite figura
  scheduler_privato || return 0
  uscite="$(dirname "$CUPS_SERVER")/uscita"
  figura="$(dirname "$programma")/../tests/etichette_in_figura"
  [ -d "$uscite/ZPL" ] && [ -d "$uscite/DYMO" ] && [ -x "$figura" ] || return 0
  mkdir -p "$cartella"
  : >"$cartella/etichette.txt"
  local coda formato opzioni prima nuovo
  for coda in ZPL DYMO; do
    formato=zpl opzioni=()
    [ "$coda" = DYMO ] && formato=dymo opzioni=(--modello "Dymo 99012")
    prima=$(ls "$uscite/$coda")
    QT_QPA_PLATFORM=offscreen "$programma" --stampante "$coda" "${opzioni[@]}" --codice ABC123 \
      --copie 1 --stampa --attendi-stampa 2>>"$cartella/etichette.txt"
    nuovo=$(comm -13 <(echo "$prima") <(ls "$uscite/$coda") | head -1)
    [ -n "$nuovo" ] || { echo "schermate.sh: no capture from the $coda queue" >&2; exit 1; }
    "$figura" "$formato" "$uscite/$coda/$nuovo" "$cartella/$formato" >>"$cartella/etichette.txt"
  done
  cat "$cartella/etichette.txt"
}

if [ -z "${DISPLAY:-}" ] || [ "${KTP_XVFB_INTERNO:-}" != 1 ]; then
  export KTP_XVFB_INTERNO=1
  KTP_GESTORE= xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$uscita" "$programma"
  mkdir -p "$uscita/1024x600" "$uscita/1024x600-scala-1.25"
  KTP_GESTORE=openbox xvfb-run -a -s "-screen 0 1024x600x24" "$0" "$uscita/1024x600" "$programma"
  QT_SCALE_FACTOR=1.25 KTP_GESTORE=openbox xvfb-run -a -s "-screen 0 1024x600x24" "$0" \
    "$uscita/1024x600-scala-1.25" "$programma"
  etichette_stampate "$uscita/etichette"
  exit 0
fi

gestore=
if [ "${KTP_GESTORE:-}" = openbox ]; then
  openbox --sm-disable >/dev/null 2>&1 &
  gestore=$!
  # A loaded machine can take some seconds to start it.
  for _ in $(seq 1 300); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
    { echo "schermate.sh: openbox did not start" >&2; exit 1; }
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
# Fails unless the window, with the frame the window manager put around it, lies on the screen.
nello_schermo() { # window id, name for the message
  local geometria x y l a estremi sx dx su giu schermo_l schermo_a
  geometria=$(xwininfo -id "$1")
  x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$geometria")
  y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$geometria")
  l=$(awk '/^ *Width:/ {print $2}' <<<"$geometria")
  a=$(awk '/^ *Height:/ {print $2}' <<<"$geometria")
  estremi=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
  IFS=, read -r sx dx su giu <<<"${estremi:-0,0,0,0}"
  schermo_l=$(xwininfo -root | awk '/^ *Width:/ {print $2}')
  schermo_a=$(xwininfo -root | awk '/^ *Height:/ {print $2}')
  if [ $((x - sx)) -lt 0 ] || [ $((y - su)) -lt 0 ] || [ $((x + l + dx)) -gt "$schermo_l" ] ||
     [ $((y + a + giu)) -gt "$schermo_a" ]; then
    echo "schermate.sh: the $2 with its frame ($((l + sx + dx))x$((a + su + giu)) at $((x - sx)),$((y - su))) does not fit the ${schermo_l}x${schermo_a} screen" >&2
    return 1
  fi
  echo "$2: ${l}x${a} at $x,$y, frame $estremi, inside ${schermo_l}x${schermo_a}"
}
attendi_anteprima() { # prints the id of the preview window, the other one with the date
  local id
  for _ in $(seq 1 100); do
    id=$(xdotool search --onlyvisible --name '13-09-2003' 2>/dev/null | grep -v "^$principale\$" | head -n 1 || true)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  echo "schermate.sh: no preview window" >&2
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
# The program's settings (defaults, last folder, job files) in a folder of the run's own.
export XDG_CONFIG_HOME="$uscita/impostazioni"
rm -rf "$XDG_CONFIG_HOME"
pid=
trap '[ -z "$pid" ] || kill $pid 2>/dev/null || true; [ -z "$gestore" ] || kill $gestore 2>/dev/null || true' EXIT

# Under a window manager the screenshots show the whole screen, frames included.
schermata() { # window id, file
  if [ -n "$gestore" ]; then import -window root "$2"; else import -window "$1" "$2"; fi
}
attiva_principale() {
  xdotool windowactivate --sync "$principale" 2>/dev/null || xdotool windowfocus --sync "$principale"
}
# The program started (the environment given before it), its main window active.
avvia() { # [VAR=value ...]
  env "$@" "$programma" &
  pid=$!
  principale=$(attendi_finestra '13-09-2003')
  sleep 0.5
  attiva_principale
}
# The main window closed, the closing message (its screenshot to the file given, if any)
# answered; fails when the program does not end.
chiudi() { # [file]
  attiva_principale
  xdotool key alt+less
  messaggio=$(attendi_finestra '^KTP0STRV - Orzan Strivio$')
  sleep 0.3
  [ -z "${1:-}" ] || schermata "$messaggio" "$1"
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
  wait $pid
}
avvia
if [ -n "$gestore" ]; then
  nello_schermo "$principale" "main window"
  # Too wide for the label: the question, answered No (its default button).
  xdotool type --delay 50 'abc1234567'
  xdotool key alt+k
  domanda=$(attendi_finestra '^KTP0STRV - Orzan Strivio$')
  sleep 0.5
  import -window root "$uscita/domanda.png"
  nello_schermo "$domanda" "question"
  xdotool windowactivate --sync "$domanda" 2>/dev/null || true
  xdotool key Return
  attendi_chiusura "$domanda"
  # No draws nothing; the empty preview still shows, and a click closes it.
  vuota=$(attendi_anteprima)
  sleep 0.5
  xdotool mousemove --window "$vuota" 200 200 click 1
  attendi_chiusura "$vuota"
  attiva_principale
  xdotool key ctrl+a BackSpace
  # The window scrolled to its end by the wheel: only the sheet moves.
  xdotool mousemove --window "$principale" 300 300 click --repeat 15 --delay 30 5
  sleep 0.5
  import -window root "$uscita/scorsa.png"
  xdotool mousemove --window "$principale" 300 300 click --repeat 15 --delay 30 4
  attiva_principale
fi
xdotool type --delay 50 'abc123'
sleep 0.3
schermata "$principale" "$uscita/principale.png"

# The menu's dialogs: the templates, filtered, and the printer's correction, both closed with
# Escape so the job below runs on the window's own sheet.
xdotool key alt+m
modelli=$(attendi_finestra '^Modelli di fogli di etichette$')
sleep 0.3
xdotool type --delay 30 'avery l71'
sleep 0.5
schermata "$modelli" "$uscita/modelli.png"
[ -z "$gestore" ] || nello_schermo "$modelli" "template dialog"
xdotool key Escape
attendi_chiusura "$modelli"
attiva_principale
xdotool key alt+r
correzione=$(attendi_finestra '^Correzione della stampante$')
sleep 0.5
schermata "$correzione" "$uscita/correzione.png"
[ -z "$gestore" ] || nello_schermo "$correzione" "correction dialog"
xdotool key Escape
attendi_chiusura "$correzione"
attiva_principale

# The new row with the module on the printer's dots ticked (then unticked again), and the
# job-file menu open (its popup is a window of its own: the whole screen is taken).
xdotool key alt+t
sleep 0.5
schermata "$principale" "$uscita/principale_modulo.png"
xdotool key space
xdotool key alt+i
sleep 0.5
import -window root "$uscita/menu_impostazioni.png"
xdotool key Escape
sleep 0.2
xdotool key Escape
attiva_principale

# The list dialog on a list with a refused row: the file typed in the file dialog, the list
# closed with Escape.
elenco="$uscita/elenco.csv"
printf 'codice;descrizione;copie\nABC1;Primo;1\nabc2;Secondo;2\nAB*C;Terzo;1\n' >"$elenco"
xdotool key alt+d
sleep 0.3
xdotool key d
scelta=$(attendi_finestra '^Scegli un elenco di codici$')
sleep 0.5
xdotool type --delay 20 "$elenco"
xdotool key Return
elenco_finestra=$(attendi_finestra '^Elenco di codici$')
sleep 0.5
schermata "$elenco_finestra" "$uscita/elenco.png"
[ -z "$gestore" ] || nello_schermo "$elenco_finestra" "list dialog"
xdotool key Escape
attendi_chiusura "$elenco_finestra"
attendi_chiusura "$scelta"
attiva_principale

# A series made with Enter in its schema: the table fills, the dialog stays, no job runs (the
# destination is the preview, which would open).
attiva_principale
xdotool key alt+d
sleep 0.5
xdotool key g
serie=$(attendi_finestra '^Codici in serie$')
sleep 0.5
xdotool type --delay 30 'abc{001-025}'
xdotool key Return
sleep 1
schermata "$serie" "$uscita/serie_dopo_invio.png"
xdotool search --onlyvisible --name '^Codici in serie$' >/dev/null ||
  { echo "schermate.sh: Enter in the series' schema closed its dialog" >&2; exit 1; }
if [ "$(xdotool search --onlyvisible --name '13-09-2003' | wc -l)" -ne 1 ]; then
  echo "schermate.sh: Enter in the series' schema ran the job" >&2
  exit 1
fi
xdotool key Escape
attendi_chiusura "$serie"
attiva_principale

# The defaults: saved (said in the status line), then restored after the question, answered
# No (its default) and then Yes.
salvate() { grep -q '^predefinite=' "$XDG_CONFIG_HOME/ktp0strv/ktp0strv.conf" 2>/dev/null; }
xdotool key alt+i
sleep 0.5
xdotool key d
for _ in $(seq 1 50); do
  salvate && break
  sleep 0.1
done
salvate || { echo "schermate.sh: the defaults were not saved" >&2; exit 1; }
sleep 0.3
schermata "$principale" "$uscita/predefinite_salvate.png"
xdotool key alt+i
sleep 0.5
xdotool key r
domanda=$(attendi_finestra '^KTP0STRV - Orzan Strivio$')
sleep 0.5
schermata "$domanda" "$uscita/ripristina_domanda.png"
xdotool windowactivate --sync "$domanda" 2>/dev/null || true
xdotool key Return
attendi_chiusura "$domanda"
salvate || { echo "schermate.sh: No to the question restored the defaults" >&2; exit 1; }
attiva_principale
xdotool key alt+i
sleep 0.5
xdotool key r
domanda=$(attendi_finestra '^KTP0STRV - Orzan Strivio$')
sleep 0.5
xdotool windowactivate --sync "$domanda" 2>/dev/null || true
xdotool key shift+Tab space
attendi_chiusura "$domanda"
for _ in $(seq 1 50); do
  salvate || break
  sleep 0.1
done
if salvate; then
  echo "schermate.sh: Yes to the question left the defaults" >&2
  exit 1
fi
sleep 0.3
schermata "$principale" "$uscita/predefinite_ripristinate.png"
attiva_principale

# A print job on the queue of the tests' own scheduler, followed in the status line. The
# destination is reached by keyboard: from the copies, Tab to the chosen option button, an
# arrow to the other.
if scheduler_privato; then
  xdotool key alt+c Tab Tab Tab Right
  sleep 0.3
  xdotool key alt+k
  sleep 4
  schermata "$principale" "$uscita/stato.png"
  xdotool key alt+c Tab Tab Tab Left
  sleep 0.3
fi

xdotool key alt+k
anteprima=$(attendi_anteprima)
sleep 0.5
schermata "$anteprima" "$uscita/anteprima.png"
[ -z "$gestore" ] || nello_schermo "$anteprima" "preview"
# The picture starts 255 twips (17 pixels at 96 dpi) from the window's top and left edges.
xdotool mousemove --window "$anteprima" 200 200 click 1
attendi_chiusura "$anteprima"

# A list of 45 codes in the preview: three sheets of the default 20 labels; Ctrl+Page Down
# shows the second, "Foglio 2 di 3" in the title.
attiva_principale
lungo="$uscita/elenco_lungo.csv"
{ echo 'codice;descrizione;copie'; for i in $(seq -w 1 45); do echo "C$i;Riga $i;1"; done; } >"$lungo"
xdotool key alt+d
sleep 0.3
xdotool key d
scelta=$(attendi_finestra '^Scegli un elenco di codici$')
sleep 0.5
xdotool type --delay 20 "$lungo"
xdotool key Return
elenco_finestra=$(attendi_finestra '^Elenco di codici$')
sleep 0.5
xdotool key alt+p
fogli=$(attendi_finestra 'Foglio 1 di 3$')
xdotool windowactivate --sync "$fogli" 2>/dev/null || true
xdotool key ctrl+Next
attendi_finestra 'Foglio 2 di 3$' >/dev/null
sleep 0.5
schermata "$fogli" "$uscita/anteprima_foglio2.png"
[ -z "$gestore" ] || nello_schermo "$fogli" "preview of the second sheet"
xdotool mousemove --window "$fogli" 200 200 click 1
attendi_chiusura "$fogli"

chiudi "$uscita/chiusura.png"

# The tests' DYMO label printer as the default printer (CUPS takes it from PRINTER), the
# DYMO 99012 template (36 x 89 mm, fed short edge first): the preview shows the label as it
# prints, its content turned a quarter.
if scheduler_privato; then
  avvia PRINTER=DYMO
  # Found as the default once the window is shown, the label printer puts its stock in the
  # sheet fields, with one message.
  carta=$(attendi_finestra '^KTP0STRV - Orzan Strivio$')
  sleep 0.5
  import -window root "$uscita/carta_etichette.png"
  [ -z "$gestore" ] || nello_schermo "$carta" "the label printer's stock message"
  # Without a window manager the box takes the keyboard only when given it.
  xdotool windowactivate --sync "$carta" 2>/dev/null || xdotool windowfocus --sync "$carta"
  xdotool key Return
  attendi_chiusura "$carta"
  attiva_principale
  schermata "$principale" "$uscita/principale_etichette.png"
  xdotool key alt+m
  modelli=$(attendi_finestra '^Modelli di fogli di etichette$')
  sleep 0.3
  xdotool type --delay 30 'dymo 99012'
  sleep 0.5
  xdotool key Return
  attendi_chiusura "$modelli"
  attiva_principale
  xdotool type --delay 50 'abc123'
  xdotool key alt+k
  girata=$(attendi_anteprima)
  sleep 0.5
  schermata "$girata" "$uscita/anteprima_girata.png"
  [ -z "$gestore" ] || nello_schermo "$girata" "preview of the turned label"
  # Inside the picture, which starts 255 twips from the top and left edges.
  xdotool mousemove --window "$girata" 60 100 click 1
  attendi_chiusura "$girata"
  chiudi
fi
trap - EXIT
[ -z "$gestore" ] || kill $gestore 2>/dev/null || true
echo "screenshots in $uscita"
