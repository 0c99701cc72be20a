#!/usr/bin/env bash
# Whether the test suite holds under load: runs the whole ctest of one build folder GIRI times
# in a row (default 10) while the whole ctest of another build (ACCANTO) runs beside it again
# and again, each with its own private scheduler and LPrint server, and prints a line a run:
# its status, its wall time, the load then and the tests that failed. Not part of the suite.
#
#   ACCANTO=/path/to/other/checkout bench/sotto_carico.sh [BUILD_FOLDER]
#
# ACCANTO is a checkout with its own build/ (it may be another worktree of this repository).
set -uo pipefail
radice=$(cd "$(dirname "$0")/.." && pwd)
build=$(readlink -f "${1:-"$radice/build"}")
accanto=$(readlink -f "${ACCANTO:?"ACCANTO: a checkout with build/, whose suite runs beside"}")
giri=${GIRI:-10}
registri=$(mktemp -d)
# The schedulers' filters run as lp, who must reach their folders inside it.
chmod 755 "$registri"
export QT_QPA_PLATFORM=offscreen

# A checkout's scheduler and LPrint server, started in a folder of their own.
avvia_servizi() { # checkout, folder
  KTP_CUPS_DIR=$2 "$1/scripts/cups.sh" >/dev/null && KTP_CUPS_DIR=$2 "$1/scripts/lprint.sh" >/dev/null 2>&1
}
ferma_servizi() {
  KTP_CUPS_DIR=$2 "$1/scripts/lprint.sh" --stop >/dev/null 2>&1
  KTP_CUPS_DIR=$2 "$1/scripts/cups.sh" --stop >/dev/null 2>&1
}
# The tests that failed in a run's log, a name and why (a skipped one is not a failure).
falliti() {
  sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (\(.*\))$/\1 (\2)/p' "$1" | grep -v '(Skipped)$' |
    sed 's/  # GetParam().*(/ (/' | tr '\n' ';'
}

avvia_servizi "$accanto" "$registri/cups-accanto"
avvia_servizi "$radice" "$registri/cups"
trap 'touch "$registri/fine"; wait; ferma_servizi "$accanto" "$registri/cups-accanto"; ferma_servizi "$radice" "$registri/cups"; rm -rf "$registri"' EXIT
(
  export KTP_CUPS_DIR=$registri/cups-accanto
  CUPS_SERVER=$("$accanto/scripts/cups.sh" --server) && export CUPS_SERVER
  n=0
  while [ ! -e "$registri/fine" ]; do
    n=$((n + 1))
    ctest --test-dir "$accanto/build" -j"$(nproc)" >"$registri/accanto-$n.log" 2>&1
    echo "accanto $n: uscita $? $(falliti "$registri/accanto-$n.log")"
  done
) &
export KTP_CUPS_DIR=$registri/cups
CUPS_SERVER=$("$radice/scripts/cups.sh" --server) && export CUPS_SERVER
passati=0
for i in $(seq 1 "$giri"); do
  inizio=$SECONDS
  ctest --test-dir "$build" -j"$(nproc)" >"$registri/giro-$i.log" 2>&1
  uscita=$?
  [ $uscita = 0 ] && passati=$((passati + 1))
  echo "giro $i: uscita $uscita, $((SECONDS - inizio)) s, carico $(cut -d' ' -f1 /proc/loadavg) $(falliti "$registri/giro-$i.log")"
done
echo "sotto_carico: $passati giri su $giri passati"
