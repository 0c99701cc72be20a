#!/usr/bin/env bash
# A CUPS scheduler of the tests' own, never the system's: its configuration, spool, logs and
# state live in one folder ($KTP_CUPS_DIR, or /tmp/ktp-cups-UID), it listens only on the Unix
# socket cups.sock in that folder, and it uses the system's backends and filters (linked into a
# folder of its own, bin, beside the tests' own filter ktp-guasto, which always fails). Its queues:
#   PDF          the default; cups-pdf as root (finished jobs land as PDF files in the
#                submitting user's $HOME/PDF), elsewhere a file: queue writing the PDF into
#                the folder's uscita/PDF.pdf
#   PDF_margini  the same, with an A4 page that declares unprintable margins (1/4 inch left
#                and right, 1/2 inch top and bottom)
#   RIFIUTA      accepts no jobs
#   FERMA        stopped: accepts jobs and holds them
#   GUASTA       its filter fails and the queue's error policy aborts the job (printer-error-
#                policy=abort-job): CUPS accepts the document and the job ends without printing
# A scheduler started by an earlier run and still answering is reused; a stale one is
# restarted. The system's printers and default printer are left alone. Idempotent.
#
#   scripts/cups.sh            starts the scheduler and sets up the queues
#   scripts/cups.sh --server   prints the socket path (for CUPS_SERVER); starts nothing
#   scripts/cups.sh --stop     stops the scheduler this script started
set -euo pipefail

cartella=${KTP_CUPS_DIR:-/tmp/ktp-cups-$(id -u)}
presa="$cartella/cups.sock"
file_pid="$cartella/cupsd.pid"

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

# The system's filters and backends, linked into bin, and the tests' own filter beside them.
scrivi_programmi() {
  local bin="$cartella/bin" voce
  rm -rf "$bin"
  mkdir -p "$bin/filter"
  for voce in /usr/lib/cups/*; do
    [ "$(basename "$voce")" = filter ] || ln -s "$voce" "$bin/"
  done
  for voce in /usr/lib/cups/filter/*; do ln -s "$voce" "$bin/filter/"; done
  cat >"$bin/filter/ktp-guasto" <<'FINE'
#!/bin/sh
# A filter that cannot write its output, as one on a full disk.
cat >/dev/null
echo "ERROR: ktp-guasto: impossibile scrivere il documento" >&2
exit 1
FINE
  # As root the scheduler runs only filters that only their owner can change.
  chmod 755 "$bin/filter/ktp-guasto"
}

scrivi_configurazione() {
  scrivi_programmi
  mkdir -p "$cartella"/{conf/ppd,spool/tmp,log,cache,stato,ssl,uscita}
  # Filters run as lp when the scheduler is root: they must reach the spool.
  chmod 755 "$cartella"
  cat >"$cartella/conf/cupsd.conf" <<EOF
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
EOF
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
    if [ "$(id -u)" -ne 0 ]; then echo "FileDevice Yes"; fi
  } >"$cartella/conf/cups-files.conf"
}

avvia() {
  scrivi_configurazione
  rm -f "$presa"
  setsid cupsd -f -c "$cartella/conf/cupsd.conf" -s "$cartella/conf/cups-files.conf" \
    </dev/null >>"$cartella/log/cupsd.out" 2>&1 9>&- &
  echo $! >"$file_pid"
  for _ in $(seq 1 100); do
    risponde && return 0
    kill -0 "$(cat "$file_pid")" 2>/dev/null || break
    sleep 0.1
  done
  echo "cups.sh: the private CUPS scheduler did not start; see $cartella/log" >&2
  tail -n 20 "$cartella/log/error_log" "$cartella/log/cupsd.out" >&2 2>/dev/null || true
  exit 1
}

mkdir -p "$cartella"
if [ ! -O "$cartella" ]; then
  echo "cups.sh: $cartella belongs to someone else" >&2
  exit 1
fi
# Two test runs starting together start one scheduler.
exec 9>"$cartella/avvio.lock"
flock 9
if ! pid_vivo >/dev/null || ! risponde; then
  ferma
  avvia
fi

ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
if [ "$(id -u)" -eq 0 ]; then
  # cups-pdf runs only as root.
  dispositivo() { echo "cups-pdf:/"; }
  adatta_ppd() { cat; }
else
  # The file: device gets the document as it was sent, a PDF.
  dispositivo() { echo "file://$cartella/uscita/$1.pdf"; }
  # (unless the queue has a filter of its own).
  adatta_ppd() { sed -e '/^\*cupsFilter2:/,$b' -e '/^\*ColorDevice:/i *cupsFilter2: "application/pdf application/pdf 0 gziptoany"'; }
fi

# NAME SED-EXPRESSION: a queue on the PDF device whose PPD is edited by the expression.
coda() {
  local nome=$1 modifica=$2 file
  if ! lpstat -p "$nome" >/dev/null 2>&1; then
    file=$(mktemp --suffix=.ppd)
    sed -e "$modifica" "$ppd" | adatta_ppd >"$file"
    lpadmin -p "$nome" -v "$(dispositivo "$nome")" -P "$file" 2> >(grep -v "drivers are deprecated" >&2)
    rm -f "$file"
  fi
}
coda PDF ''
coda PDF_margini 's|^\*ImageableArea A4/A4: .*|*ImageableArea A4/A4: "18 36 577 806"|'
coda RIFIUTA ''
coda FERMA ''
coda GUASTA '/^\*cupsFilter/d; /^\*ColorDevice:/i *cupsFilter2: "application/pdf application/pdf 0 ktp-guasto"'
lpadmin -p GUASTA -o printer-error-policy=abort-job
lpadmin -d PDF
for nome in PDF PDF_margini FERMA GUASTA; do cupsaccept "$nome"; done
for nome in PDF PDF_margini RIFIUTA GUASTA; do cupsenable "$nome"; done
cupsreject -r 'coda di prova che rifiuta i lavori' RIFIUTA
cupsdisable -r 'coda di prova ferma' FERMA

if [ "$(id -u)" -eq 0 ]; then
  casa=$(getent passwd "$(id -un)" | cut -d: -f6)
  mkdir -p "${casa:-$HOME}/PDF"
fi
