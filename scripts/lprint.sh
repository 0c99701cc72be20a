#!/usr/bin/env bash
# An LPrint label-printer server of the tests' own, beside their CUPS scheduler (scripts/cups.sh,
# which must be running): it listens on the loopback, keeps every file of its own (state, spool,
# log, its HOME, XDG_CONFIG_HOME and TMPDIR) in the scheduler's folder under lprint/, and runs as
# an unprivileged user (the caller, or nobody when the caller is root: LPrint run by root keeps
# its state in /etc). Its one printer, ETICHETTE, speaks ZPL at 203 dpi with 2 x 1 in labels
# loaded; its device is socket://127.0.0.1:P, where P is a port the tests listen on while they
# print (lprint/porta_dispositivo). The private scheduler gets it as the IPP Everywhere queue
# LPRINT. Every start begins from a clean state; a server still answering is reused.
#
#   scripts/lprint.sh                 starts the server and sets up the printer and the queue
#   scripts/lprint.sh --dispositivo   prints the device's port; starts nothing
#   scripts/lprint.sh --stop          stops the server this script started
set -euo pipefail

radice=$(cd "$(dirname "$0")/.." && pwd)
cups=${KTP_CUPS_DIR:-/tmp/ktp-cups-$(id -u)}
cartella="$cups/lprint"
file_pid="$cups/lprint.pid"
export PATH="$PATH:/usr/sbin:/sbin"

case "${1:-}" in
--dispositivo)
  cat "$cartella/porta_dispositivo"
  exit 0
  ;;
--stop | "") ;;
*)
  echo "uso: $0 [--dispositivo|--stop]" >&2
  exit 2
  ;;
esac

pid_vivo() {
  local pid
  pid=$(cat "$file_pid" 2>/dev/null) || return 1
  [ -n "$pid" ] && [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = lprint ] && echo "$pid"
}

ferma() {
  local pid
  if pid=$(pid_vivo); then
    kill "$pid"
    for _ in $(seq 1 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
  fi
  rm -f "$file_pid"
}

if [ "${1:-}" = --stop ]; then
  ferma
  exit 0
fi

if [ ! -S "$cups/cups.sock" ]; then
  echo "lprint.sh: the tests' CUPS scheduler is not running (scripts/cups.sh starts it)" >&2
  exit 1
fi
export CUPS_SERVER="$cups/cups.sock"

if [ "$(id -u)" -eq 0 ]; then
  utente=nobody
  gruppo=$(id -gn nobody)
  come=(setpriv --reuid="$utente" --regid="$gruppo" --clear-groups)
else
  utente=$(id -un)
  come=()
fi

# lprint as the server's user, in the server's surroundings (its CLI finds the server through
# the domain socket in TMPDIR).
lprint_come() {
  "${come[@]}" env -i PATH=/usr/bin:/bin:/usr/sbin:/sbin HOME="$cartella/casa" \
    XDG_CONFIG_HOME="$cartella/config" TMPDIR="$cartella/tmp" lprint "$@"
}

# A TCP port on the loopback that nothing listens on now.
porta_libera() {
  local p
  for _ in $(seq 1 50); do
    p=$(shuf -i 20000-39999 -n 1)
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then
      echo "$p"
      return 0
    fi
  done
  return 1
}

risponde() {
  local porta
  porta=$(cat "$cartella/porta" 2>/dev/null) || return 1
  (exec 3<>"/dev/tcp/127.0.0.1/$porta") 2>/dev/null
}

avvia() {
  rm -rf "$cartella"
  mkdir -p "$cartella"/{casa,config,tmp}
  chmod 700 "$cartella"
  if [ "$(id -u)" -eq 0 ]; then chown -R "$utente:$gruppo" "$cartella"; fi
  local porta
  porta=$(porta_libera)
  porta_libera >"$cartella/porta_dispositivo"
  echo "$porta" >"$cartella/porta"
  # LPrint 1.1 listens on every address whatever listen-hostname says; the option is given
  # for the versions that honour it.
  cd "$cartella"
  setsid "${come[@]}" env -i PATH=/usr/bin:/bin HOME="$cartella/casa" \
    XDG_CONFIG_HOME="$cartella/config" TMPDIR="$cartella/tmp" \
    lprint server -o listen-hostname=127.0.0.1 -o server-hostname=localhost \
    -o server-port="$porta" -o log-file="$cartella/tmp/lprint.log" -o log-level=info \
    -o server-options=no-web-interface </dev/null >/dev/null 2>&1 9>&- &
  echo $! >"$file_pid"
  cd - >/dev/null
  for _ in $(seq 1 100); do
    risponde && return 0
    pid_vivo >/dev/null || break
    sleep 0.1
  done
  echo "lprint.sh: the LPrint server did not start; see $cartella/tmp/lprint.log" >&2
  tail -n 20 "$cartella/tmp/lprint.log" >&2 2>/dev/null || true
  exit 1
}

exec 9>"$cups/lprint.lock"
flock 9
if ! pid_vivo >/dev/null || ! risponde; then
  ferma
  avvia
fi

if ! lprint_come printers 2>/dev/null | grep -qx ETICHETTE; then
  lprint_come add -d ETICHETTE -v "socket://127.0.0.1:$(cat "$cartella/porta_dispositivo")" \
    -m zpl_2inch-203dpi-dt -o media-ready=oe_2x1-label_2x1in -o media-default=oe_2x1-label_2x1in
fi
uri="ipp://127.0.0.1:$(cat "$cartella/porta")/ipp/print/ETICHETTE"
if [ "$(lpstat -v LPRINT 2>/dev/null | sed -e 's/^device for LPRINT: //')" != "$uri" ]; then
  lpadmin -p LPRINT -v "$uri" -m everywhere -E
fi
cupsenable LPRINT
cupsaccept LPRINT
