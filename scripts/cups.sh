#!/usr/bin/env bash
# A CUPS scheduler of the tests' own, never the system's: its configuration, spool, logs and
# state live in one folder ($KTP_CUPS_DIR, or /tmp/ktp-cups-UID), it listens only on the Unix
# socket cups.sock in that folder, and it uses the system's filters and backends (linked into a
# folder of its own, bin, beside the tests' own filter ktp-guasto, which always fails, and the
# tests' own backend). Its queues print through that backend, "cartella", which writes every
# job whole into a file of its own, uscita/QUEUE/JOB-ID.pdf (or another extension) in the
# folder, for root and for any user alike: tests running at the same time on the same queue
# never see each other's documents (tests/support/cups.h finds a job's file by its title).
# The queues:
#   PDF          the default, a PDF printer (the document arrives as it was sent)
#   PDF_margini  the same, with an A4 page that declares unprintable margins (1/4 inch left
#                and right, 1/2 inch top and bottom)
#   RIFIUTA      accepts no jobs
#   FERMA        stopped: accepts jobs and holds them
#   GUASTA       its filter fails: CUPS accepts the document, then stops the job with errors
#                (job-completed-with-errors) and it ends without printing; the queue goes on
#                (printer-error-policy=abort-job, as on every queue here)
#   PUNTI_203, PUNTI_300, PUNTI_600  stopped too, their PPD's default resolution 203, 300 and
#                600 dpi: the held
#                document is the one the program made for that resolution
#   ZPL, DYMO    label printers through CUPS's own ZPL and DYMO drivers (rastertolabel): a
#                job's file holds what the printer would get (scripts/lprint.sh adds LPRINT, a
#                label printer served by LPrint)
#   CUPS_PDF     as root only, cups-pdf itself (its PDFs land in $HOME/PDF): for bench/, not for
#                the tests, which share nothing outside the folder
# A new PDF queue is one line `coda NAME SED-EXPRESSION` below; a queue of another driver (a
# label printer's) `coda_su_file NAME EXTENSION -m MODEL`. A test that changes a queue's
# state (stops it, rejects jobs) has a queue of its own, or a RESOURCE_LOCK named after the
# queue in tests/CMakeLists.txt.
# A scheduler started by an earlier run and still answering is reused, unless this script has
# changed since it started it; a stale one is restarted. The system's printers and default
# printer are left alone. Idempotent.
#
#   scripts/cups.sh            starts the scheduler and sets up the queues
#   scripts/cups.sh --server   prints the socket path (for CUPS_SERVER); starts nothing
#   scripts/cups.sh --stop     stops the scheduler this script started
set -euo pipefail

cartella=${KTP_CUPS_DIR:-/tmp/ktp-cups-$(id -u)}
presa="$cartella/cups.sock"
file_pid="$cartella/cupsd.pid"
# Debian keeps the scheduler and the queue commands in /usr/sbin, off a user's PATH.
PATH=$PATH:/usr/sbin:/sbin

case "${1:-}" in
--server)
  echo "$presa"
  exit 0
  ;;
--stop | "") ;;
*)
  echo "uso: $0 [--server|--stop]" >&2
  exit 2
  ;;
esac

export CUPS_SERVER="$presa"

# A real request (lpstat -r only connects), with a time limit: a scheduler that hangs must
# not hang us.
risponde() { timeout 10 lpstat -o >/dev/null 2>&1; }

# The scheduler this script started, when its process is still there.
pid_vivo() {
  local pid
  pid=$(cat "$file_pid" 2>/dev/null) || return 1
  [ -n "$pid" ] && [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = cupsd ] && echo "$pid"
}

ferma() {
  local pid
  if pid=$(pid_vivo); then
    kill "$pid"
    kill -CONT "$pid" 2>/dev/null || true
    for _ in $(seq 1 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
  fi
  rm -f "$file_pid" "$presa"
}

if [ "${1:-}" = --stop ]; then
  ferma
  exit 0
fi

# As root the scheduler runs its filters as lp: every folder down to the spool must let lp in.
# The first folder on the way that the filters' user cannot enter, if any.
cartella_chiusa() {
  local via=$cartella passi=()
  while [ "$via" != / ] && [ -n "$via" ]; do
    passi=("$via" "${passi[@]}")
    via=$(dirname "$via")
  done
  for via in "${passi[@]}"; do
    [ -e "$via" ] || return 0 # made below, open to all
    if [ "$(id -u)" -eq 0 ]; then
      setpriv --reuid=lp --regid=lp --clear-groups test -x "$via" || { echo "$via"; return; }
    else
      test -x "$via" || { echo "$via"; return; }
    fi
  done
}

# The backend of every test queue: each job, read whole, becomes uscita/QUEUE/JOB-ID.pdf
# (renamed into place, so a file that is there is complete).
scrivi_backend() {
  cat >"$1" <<'FINE'
#!/bin/sh
# cartella:/FOLDER?estensione=EXT - each job into FOLDER/JOB-ID.EXT
if [ $# -eq 0 ]; then
  echo 'file cartella "Unknown" "Una cartella, un file per lavoro"'
  exit 0
fi
indirizzo=${DEVICE_URI#cartella:}
cartella=${indirizzo%%\?*}
estensione=${indirizzo##*\?estensione=}
file="$cartella/$1.$estensione"
provvisorio="$cartella/.$1.parziale"
if [ $# -ge 6 ]; then cat -- "$6"; else cat; fi >"$provvisorio" &&
  mv -f -- "$provvisorio" "$file" && exit 0
echo "ERROR: cannot write $file" >&2
exit 1
FINE
  # Owner only: as root the scheduler then runs it as root, who can write the output folder.
  chmod 700 "$1"
}

# A filter that always fails: the queue GUASTA's.
scrivi_filtro_guasto() {
  cat >"$1" <<'FINE'
#!/bin/sh
# A filter that cannot write its output, as one on a full disk.
cat >/dev/null
echo "ERROR: ktp-guasto: impossibile scrivere il documento" >&2
exit 1
FINE
  # As root the scheduler runs only filters that only their owner can change.
  chmod 755 "$1"
}

# The system's filters and backends, linked into bin, and the tests' own beside them.
scrivi_programmi() {
  local bin="$cartella/bin" voce cosa
  rm -rf "$bin"
  mkdir -p "$bin/backend" "$bin/filter"
  for voce in /usr/lib/cups/*; do
    case "$(basename "$voce")" in
    backend | filter) ;;
    *) ln -s "$voce" "$bin/" ;;
    esac
  done
  for cosa in backend filter; do
    for voce in "/usr/lib/cups/$cosa"/*; do ln -s "$voce" "$bin/$cosa/"; done
  done
  scrivi_backend "$bin/backend/cartella"
  scrivi_filtro_guasto "$bin/filter/ktp-guasto"
}

scrivi_configurazione() {
  mkdir -p "$cartella"/{conf/ppd,spool/tmp,log,cache,stato,ssl,uscita}
  # Filters run as lp when the scheduler is root: they must reach the spool.
  chmod 755 "$cartella"
  scrivi_programmi
  cat >"$cartella/conf/cupsd.conf" <<FINE
Listen $presa
Browsing No
BrowseLocalProtocols none
DefaultShared No
WebInterface No
LogLevel info
MaxLogSize 0
DefaultAuthType None
PreserveJobHistory Yes
<Location />
  Order allow,deny
  Allow all
</Location>
# Anyone who reaches the socket may do anything: the folder is private to the tests.
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
FINE
  {
    echo "ServerRoot $cartella/conf"
    echo "RequestRoot $cartella/spool"
    echo "TempDir $cartella/spool/tmp"
    echo "CacheDir $cartella/cache"
    echo "StateDir $cartella/stato"
    echo "ServerKeychain $cartella/ssl"
    echo "Printcap $cartella/printcap"
    echo "ErrorLog $cartella/log/error_log"
    echo "AccessLog $cartella/log/access_log"
    echo "PageLog $cartella/log/page_log"
    echo "ServerBin $cartella/bin"
    echo "DataDir /usr/share/cups"
    echo "DocumentRoot /usr/share/cups/doc-root"
  } >"$cartella/conf/cups-files.conf"
}

avvia() {
  # What an older version of this script set up goes: queues, jobs and their files.
  rm -rf "$cartella"/{conf,spool,cache,stato,uscita}
  scrivi_configurazione
  rm -f "$presa"
  # The scheduler outlives this script: it keeps none of the descriptors it was given, or a lock
  # held around the call (flock FILE cmd holds it on descriptor 3) would stay held while it runs.
  (
    for fd in /proc/$BASHPID/fd/*; do
      fd=${fd##*/}
      [ "$fd" -gt 2 ] && eval "exec $fd>&-" 2>/dev/null
    done
    exec setsid cupsd -f -c "$cartella/conf/cupsd.conf" -s "$cartella/conf/cups-files.conf"
  ) </dev/null >>"$cartella/log/cupsd.out" 2>&1 &
  echo $! >"$file_pid"
  for _ in $(seq 1 100); do
    if risponde; then
      echo "$versione" >"$cartella/versione"
      return 0
    fi
    kill -0 "$(cat "$file_pid")" 2>/dev/null || break
    sleep 0.1
  done
  echo "cups.sh: the private CUPS scheduler did not start; see $cartella/log" >&2
  tail -n 20 "$cartella/log/error_log" "$cartella/log/cupsd.out" >&2 2>/dev/null || true
  exit 1
}

chiusa=$(cartella_chiusa)
if [ -n "$chiusa" ]; then
  if [ "$(id -u)" -eq 0 ]; then chi="the user lp (who runs the scheduler's filters)"; else chi="$(id -un)"; fi
  echo "cups.sh: $chi cannot enter $chiusa, so the scheduler cannot reach $cartella;" \
    "choose a KTP_CUPS_DIR it can reach (the default is under /tmp)" >&2
  exit 1
fi
mkdir -p "$cartella"
if [ ! -O "$cartella" ]; then
  echo "cups.sh: $cartella belongs to someone else" >&2
  exit 1
fi
chmod 755 "$cartella"
# Two test runs starting together start one scheduler.
exec 9>"$cartella/avvio.lock"
flock 9
versione=$(sha256sum <"${BASH_SOURCE[0]}" | cut -d' ' -f1)
if ! pid_vivo >/dev/null || ! risponde || [ "$(cat "$cartella/versione" 2>/dev/null)" != "$versione" ]; then
  ferma
  avvia
fi

ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
# The document goes to the backend as it was sent, a PDF (unless the queue has a filter of its
# own).
passa_il_pdf() { sed -e '/^\*cupsFilter2:/,$b' -e '/^\*ColorDevice:/i *cupsFilter2: "application/pdf application/pdf 0 gziptoany"'; }

# NAME EXTENSION LPADMIN-OPTION...: a queue, unless there is one, whose every job the backend
# writes into a file of its own, uscita/NAME/JOB-ID.EXTENSION (tests/support/cups.h's
# attendi_file_del_lavoro finds it). The options give its driver (-P PPD, -m MODEL).
coda_su_file() {
  local nome=$1 estensione=$2
  shift 2
  lpstat -p "$nome" >/dev/null 2>&1 && return
  mkdir -p "$cartella/uscita/$nome"
  # A job that fails stops nothing: the next test's job still prints.
  lpadmin -p "$nome" -v "cartella:$cartella/uscita/$nome?estensione=$estensione" \
    -o printer-error-policy=abort-job "$@" 2> >(grep -v "drivers are deprecated" >&2)
}

# NAME SED-EXPRESSION: a PDF queue whose PPD is cups-pdf's edited by the expression.
coda() {
  local nome=$1 modifica=$2 file
  lpstat -p "$nome" >/dev/null 2>&1 && return
  file=$(mktemp --suffix=.ppd)
  sed -e "$modifica" "$ppd" | passa_il_pdf >"$file"
  coda_su_file "$nome" pdf -P "$file"
  rm -f "$file"
}
coda PDF ''
coda PDF_margini 's|^\*ImageableArea A4/A4: .*|*ImageableArea A4/A4: "18 36 577 806"|'
coda RIFIUTA ''
coda FERMA ''
coda GUASTA '/^\*cupsFilter/d; /^\*ColorDevice:/i *cupsFilter2: "application/pdf application/pdf 0 ktp-guasto"'
# The PPD offers 150 to 2400 dpi; a label printer's 203 is added for PUNTI_203.
for dpi in 203 300 600; do
  coda "PUNTI_$dpi" "s|^\*DefaultResolution: .*|*DefaultResolution: ${dpi}dpi\n*Resolution 203dpi/203 DPI: \"<</HWResolution[203 203]>>setpagedevice\"|"
done
coda_su_file ZPL zpl -m drv:///sample.drv/zebra.ppd -o media=w144h72   # 203 dpi, 2 x 1 in labels
coda_su_file DYMO dymo -m drv:///sample.drv/dymo.ppd -o media=w101h252 # 300 dpi, 99012 labels
lpadmin -d PDF
for nome in PDF PDF_margini FERMA GUASTA PUNTI_203 PUNTI_300 PUNTI_600 ZPL DYMO; do cupsaccept "$nome"; done
for nome in PDF PDF_margini RIFIUTA GUASTA ZPL DYMO; do cupsenable "$nome"; done
cupsreject -r 'coda di prova che rifiuta i lavori' RIFIUTA
for nome in FERMA PUNTI_203 PUNTI_300 PUNTI_600; do cupsdisable -r 'coda di prova ferma' "$nome"; done

if [ "$(id -u)" -eq 0 ]; then
  # cups-pdf runs only as root.
  if ! lpstat -p CUPS_PDF >/dev/null 2>&1; then
    lpadmin -p CUPS_PDF -v cups-pdf:/ -P "$ppd" -E 2> >(grep -v "drivers are deprecated" >&2)
  fi
  casa=$(getent passwd "$(id -un)" | cut -d: -f6)
  mkdir -p "${casa:-$HOME}/PDF"
fi
