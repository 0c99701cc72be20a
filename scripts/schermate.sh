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

# Runs the command in an X server of its own, on a display number the server itself chose as
# free (two runs at once never share one, as xvfb-run -a's guess can make them).
in_xvfb() { # screen (WxHxD), command...
  local schermo=$1 numero x rc=0
  shift
  numero=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "$schermo" -nolisten tcp 3>"$numero" 2>/dev/null &
  x=$!
  # The number is written once the server takes connections.
  for _ in $(seq 1 2400); do
    [ -s "$numero" ] && break
    kill -0 "$x" 2>/dev/null || break
    sleep 0.05
  done
  local n
  n=$(tr -dc 0-9 <"$numero")
  rm -f "$numero"
  if [ -z "$n" ]; then
    echo "schermate.sh: Xvfb did not start" >&2
    kill "$x" 2>/dev/null || true
    return 1
  fi
  DISPLAY=":$n" "$@" || rc=$?
  kill "$x" 2>/dev/null || true
  wait "$x" 2>/dev/null || true
  return $rc
}

if [ -z "${DISPLAY:-}" ] || [ "${KTP_XVFB_INTERNO:-}" != 1 ]; then
  export KTP_XVFB_INTERNO=1
  KTP_GESTORE= in_xvfb 1280x1024x24 "$0" "$uscita" "$programma"
  mkdir -p "$uscita/1024x600" "$uscita/1024x600-scala-1.25"
  KTP_GESTORE=openbox in_xvfb 1024x600x24 "$0" "$uscita/1024x600" "$programma"
  QT_SCALE_FACTOR=1.25 KTP_GESTORE=openbox in_xvfb 1024x600x24 "$0" \
    "$uscita/1024x600-scala-1.25" "$programma"
  etichette_stampate "$uscita/etichette"
  exit 0
fi

gestore=
if [ "${KTP_GESTORE:-}" = openbox ]; then
  openbox --sm-disable >/dev/null 2>&1 &
  gestore=$!
  # A loaded machine can take a long time to start it: waited for like every other step.
  for _ in $(seq 1 2400); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
  done
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
    { echo "schermate.sh: openbox did not start" >&2; exit 1; }
fi

# Every wait below is on the state of the windows, the window manager or the scheduler, polled;
# the deadline is only for a step that never happens (a loaded machine gets all the time it
# needs).
attendi() { # what did not happen, command...
  local cosa=$1 limite=$((SECONDS + ${KTP_ATTESA_MASSIMA:-120}))
  shift
  until "$@"; do
    [ $SECONDS -lt $limite ] || { echo "schermate.sh: $cosa" >&2; return 1; }
    sleep 0.05
  done
}
finestra_con_nome() { # title (regex)
  id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) && [ -n "$id" ]
}
attendi_finestra() { # title (regex); prints the window id, once the window is ready
  local id=
  attendi "no window '$1' appeared" finestra_con_nome "$1" || return 1
  pronta "$id" || return 1
  echo "$id"
}
visibile() { # window id
  xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'
}
attiva() { # window id: the one that has the keyboard
  if [ -n "$gestore" ]; then
    xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | grep -qi "$(printf '0x%x' "$1")\$"
  else
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]
  fi
}
incorniciata() { # window id: the window manager has put its frame around it
  [ -z "$gestore" ] || xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='
}
# The window has the keyboard; if not, it is asked for, as a user clicks a window that came up
# without it (without a window manager nobody else gives it).
chiedi_tastiera() { # window id
  attiva "$1" && return 0
  xdotool windowactivate "$1" 2>/dev/null || xdotool windowfocus "$1" 2>/dev/null || true
  return 1
}
# Shown, framed and given the keyboard: keys sent now reach it.
pronta() { # window id
  attendi "window $1 was not shown" visibile "$1" &&
    attendi "window $1 got no frame" incorniciata "$1" &&
    attendi "window $1 did not get the keyboard" chiedi_tastiera "$1"
}
# The window's picture, the same twice in a row: it has drawn what it was asked to.
disegno_fermo() { # window id
  local ora
  ora=$(import -window "$1" rgb:- 2>/dev/null | md5sum)
  [ "$ora" = "${disegno_prima:-}" ] && return 0
  disegno_prima=$ora
  return 1
}
ferma() { # window id
  disegno_prima=
  attendi "window $1 did not stop changing" disegno_fermo "$1"
}
# The window, with the frame the window manager put around it, on the screen.
dentro_lo_schermo() { # window id
  local geometria x y l a estremi sx dx su giu
  geometria=$(xwininfo -id "$1") || return 1
  x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$geometria")
  y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$geometria")
  l=$(awk '/^ *Width:/ {print $2}' <<<"$geometria")
  a=$(awk '/^ *Height:/ {print $2}' <<<"$geometria")
  estremi=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
  IFS=, read -r sx dx su giu <<<"${estremi:-0,0,0,0}"
  riquadro="$((l + sx + dx))x$((a + su + giu)) at $((x - sx)),$((y - su))"
  [ $((x - sx)) -ge 0 ] && [ $((y - su)) -ge 0 ] && [ $((x + l + dx)) -le "$schermo_l" ] &&
    [ $((y + a + giu)) -le "$schermo_a" ]
}
# Fails unless the window lies on the screen once it is framed: a window the program puts (or
# brings back) inside passes as soon as it is there, one left outside fails.
nello_schermo() { # window id, name for the message
  local riquadro=
  schermo_l=$(xwininfo -root | awk '/^ *Width:/ {print $2}')
  schermo_a=$(xwininfo -root | awk '/^ *Height:/ {print $2}')
  pronta "$1" || return 1
  if ! KTP_ATTESA_MASSIMA=${KTP_ATTESA_DENTRO:-20} attendi "the $2 stays outside the screen" \
    dentro_lo_schermo "$1" 2>/dev/null; then
    echo "schermate.sh: the $2 with its frame ($riquadro) does not fit the ${schermo_l}x${schermo_a} screen" >&2
    return 1
  fi
  echo "$2: $riquadro, inside ${schermo_l}x${schermo_a}"
}
anteprima_aperta() {
  id=$(xdotool search --onlyvisible --name '13-09-2003' 2>/dev/null | grep -v "^$principale\$" | head -n 1) &&
    [ -n "$id" ]
}
attendi_anteprima() { # prints the id of the preview window, the other one with the date
  local id=
  attendi "no preview window" anteprima_aperta || return 1
  pronta "$id" || return 1
  echo "$id"
}
chiusa() { # window id
  ! xdotool getwindowname "$1" >/dev/null 2>&1 || ! visibile "$1"
}
attendi_chiusura() { # window id
  attendi "window $1 did not close" chiusa "$1"
}
# A menu of the program open: a popup window of its own.
menu_aperto() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q 'POPUP_MENU\|DROPDOWN_MENU' && return 0
  done
  return 1
}
menu_chiuso() { ! menu_aperto; }
finito() { ! kill -0 "$pid" 2>/dev/null; }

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
  attendi "the main window did not get the keyboard" attiva "$principale"
}
# The program started (the environment given before it), its main window shown and framed
# (the keyboard is the caller's to give: a message may come up over it).
avvia() { # [VAR=value ...]
  env "$@" "$programma" &
  pid=$!
  attendi "no main window appeared" finestra_con_nome '13-09-2003'
  principale=$id
  attendi "the main window was not shown" visibile "$principale"
  attendi "the main window got no frame" incorniciata "$principale"
}
# The main window closed, the closing message (its screenshot to the file given, if any)
# answered; fails when the program does not end.
chiudi() { # [file]
  attiva_principale
  xdotool key alt+less
  messaggio=$(attendi_finestra '^KTP0STRV - Orzan Strivio$')
  ferma "$messaggio"
  [ -z "${1:-}" ] || schermata "$messaggio" "$1"
  xdotool key Return
  attendi "the program did not end after the closing message" finito || exit 1
  wait $pid
}
avvia
attiva_principale
if [ -n "$gestore" ]; then
  nello_schermo "$principale" "main window"
  # Put outside the screen as a window manager may put it (its own placement, a request it
  # applies late), twice at the same place: the window comes back inside each time.
  for volta in 1 2; do
    xdotool windowmove "$principale" -40 -30
    nello_schermo "$principale" "main window moved outside ($volta)"
  done
  # Too wide for the label: the question, answered No (its default button).
  xdotool type 'abc1234567'
  xdotool key alt+k
  domanda=$(attendi_finestra '^KTP0STRV - Orzan Strivio$')
  nello_schermo "$domanda" "question"
  ferma "$domanda"
  import -window root "$uscita/domanda.png"
  xdotool key Return
  attendi_chiusura "$domanda"
  # No draws nothing; the empty preview still shows, and a click closes it.
  vuota=$(attendi_anteprima)
  xdotool mousemove --window "$vuota" 200 200 click 1
  attendi_chiusura "$vuota"
  attiva_principale
  xdotool key ctrl+a BackSpace
  # The window scrolled to its end by the wheel: only the sheet moves.
  xdotool mousemove --window "$principale" 300 300 click --repeat 15 --delay 30 5
  ferma root
  import -window root "$uscita/scorsa.png"
  xdotool mousemove --window "$principale" 300 300 click --repeat 15 --delay 30 4
  ferma root
  attiva_principale
fi
xdotool type 'abc123'
ferma "$principale"
schermata "$principale" "$uscita/principale.png"

# The menu's dialogs: the templates, filtered, and the printer's correction, both closed with
# Escape so the job below runs on the window's own sheet.
xdotool key alt+m
modelli=$(attendi_finestra '^Modelli di fogli di etichette$')
xdotool type 'avery l71'
ferma "$modelli"
schermata "$modelli" "$uscita/modelli.png"
[ -z "$gestore" ] || nello_schermo "$modelli" "template dialog"
xdotool key Escape
attendi_chiusura "$modelli"
attiva_principale
xdotool key alt+r
correzione=$(attendi_finestra '^Correzione della stampante$')
ferma "$correzione"
schermata "$correzione" "$uscita/correzione.png"
[ -z "$gestore" ] || nello_schermo "$correzione" "correction dialog"
xdotool key Escape
attendi_chiusura "$correzione"
attiva_principale

# The new row with the module on the printer's dots ticked (then unticked again), and the
# job-file menu open (its popup is a window of its own: the whole screen is taken). Once, on the
# large screen: the small ones add nothing to them.
if [ -z "$gestore" ]; then
  xdotool key alt+t
  ferma "$principale"
  schermata "$principale" "$uscita/principale_modulo.png"
  xdotool key space
  xdotool key alt+i
  attendi "the job-file menu did not open" menu_aperto
  ferma root
  import -window root "$uscita/menu_impostazioni.png"
  xdotool key Escape
  attendi "the job-file menu did not close" menu_chiuso
  xdotool key Escape
  attiva_principale
fi

# The list dialog on a list with a refused row: the file typed in the file dialog, the list
# closed with Escape.
elenco="$uscita/elenco.csv"
printf 'codice;descrizione;copie\nABC1;Primo;1\nabc2;Secondo;2\nAB*C;Terzo;1\n' >"$elenco"
# The item's key straight after the menu's: Qt gives it to the menu it has just opened.
xdotool key alt+d d
scelta=$(attendi_finestra '^Scegli un elenco di codici$')
xdotool type "$elenco"
xdotool key Return
elenco_finestra=$(attendi_finestra '^Elenco di codici$')
ferma "$elenco_finestra"
schermata "$elenco_finestra" "$uscita/elenco.png"
[ -z "$gestore" ] || nello_schermo "$elenco_finestra" "list dialog"
xdotool key Escape
attendi_chiusura "$elenco_finestra"
attendi_chiusura "$scelta"
attiva_principale

# A series made with Enter in its schema: the table fills, the dialog stays, no job runs (the
# destination is the preview, which would open).
cambiata() { [ "$(import -window "$serie" rgb:- 2>/dev/null | md5sum)" != "$serie_prima" ]; }
xdotool key alt+d g
serie=$(attendi_finestra '^Codici in serie$')
xdotool type 'abc{001-025}'
ferma "$serie"
serie_prima=$(import -window "$serie" rgb:- 2>/dev/null | md5sum)
xdotool key Return
attendi "Enter in the series' schema made no series" cambiata || exit 1
ferma "$serie"
schermata "$serie" "$uscita/serie_dopo_invio.png"
visibile "$serie" ||
  { echo "schermate.sh: Enter in the series' schema closed its dialog" >&2; exit 1; }
if anteprima_aperta; then
  echo "schermate.sh: Enter in the series' schema ran the job" >&2
  exit 1
fi
xdotool key Escape
attendi_chiusura "$serie"
attiva_principale

# The defaults: saved (said in the status line), then restored after the question, answered
# No (its default) and then Yes.
salvate() { grep -q '^predefinite=' "$XDG_CONFIG_HOME/ktp0strv/ktp0strv.conf" 2>/dev/null; }
non_salvate() { ! salvate; }
xdotool key alt+i d
attendi "the defaults were not saved" salvate || exit 1
ferma "$principale"
schermata "$principale" "$uscita/predefinite_salvate.png"
attiva_principale
xdotool key alt+i r
domanda=$(attendi_finestra '^KTP0STRV - Orzan Strivio$')
ferma "$domanda"
schermata "$domanda" "$uscita/ripristina_domanda.png"
xdotool key Return
attendi_chiusura "$domanda"
salvate || { echo "schermate.sh: No to the question restored the defaults" >&2; exit 1; }
attiva_principale
xdotool key alt+i r
domanda=$(attendi_finestra '^KTP0STRV - Orzan Strivio$')
xdotool key shift+Tab space
attendi_chiusura "$domanda"
attendi "Yes to the question left the defaults" non_salvate || exit 1
ferma "$principale"
schermata "$principale" "$uscita/predefinite_ripristinate.png"
attiva_principale

# A print job on the queue of the tests' own scheduler, followed in the status line, once, on
# the large screen. The destination is reached by keyboard: from the copies, Tab to the chosen
# option button, an arrow to the other. The screenshot once the scheduler has the job's file.
lavori_stampati() { ls "$(dirname "$CUPS_SERVER")/uscita/PDF" 2>/dev/null | wc -l; }
un_lavoro_in_piu() { [ "$(lavori_stampati)" -gt "$stampati_prima" ]; }
if scheduler_privato && [ -z "$gestore" ]; then
  stampati_prima=$(lavori_stampati)
  xdotool key alt+c Tab Tab Tab Right
  xdotool key alt+k
  attendi "the print job did not reach the scheduler's PDF queue" un_lavoro_in_piu
  ferma "$principale"
  schermata "$principale" "$uscita/stato.png"
  xdotool key alt+c Tab Tab Tab Left
fi

xdotool key alt+k
anteprima=$(attendi_anteprima)
ferma "$anteprima"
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
# The item's key straight after the menu's: Qt gives it to the menu it has just opened.
xdotool key alt+d d
scelta=$(attendi_finestra '^Scegli un elenco di codici$')
xdotool type "$lungo"
xdotool key Return
elenco_finestra=$(attendi_finestra '^Elenco di codici$')
xdotool key alt+p
fogli=$(attendi_finestra 'Foglio 1 di 3$')
xdotool key ctrl+Next
attendi_finestra 'Foglio 2 di 3$' >/dev/null
ferma "$fogli"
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
  ferma "$carta"
  import -window root "$uscita/carta_etichette.png"
  [ -z "$gestore" ] || nello_schermo "$carta" "the label printer's stock message"
  # Without a window manager the box takes the keyboard only when given it.
  xdotool windowactivate --sync "$carta" 2>/dev/null || xdotool windowfocus --sync "$carta"
  xdotool key Return
  attendi_chiusura "$carta"
  attiva_principale
  ferma "$principale"
  schermata "$principale" "$uscita/principale_etichette.png"
  xdotool key alt+m
  modelli=$(attendi_finestra '^Modelli di fogli di etichette$')
  xdotool type 'dymo 99012'
  xdotool key Return
  attendi_chiusura "$modelli"
  attiva_principale
  xdotool type 'abc123'
  xdotool key alt+k
  girata=$(attendi_anteprima)
  ferma "$girata"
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
