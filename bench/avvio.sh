#!/usr/bin/env bash
# Start-up of ktp0strv beside another build of it (KTP_PRIMA): the 1-label job to a PDF, --version,
# 999 copies of one code to a PDF, and the window's start until it is mapped on an X server
# (Xvfb, one for the whole run); then the same beside a job that keeps every core busy. Each
# is run GIRI times, the two programs interleaved; the table gives the medians and their ratio.
#
#   KTP_PRIMA=/path/to/other/ktp0strv bench/avvio.sh [CARTELLA_BUILD]     (GIRI=21)
#
# Run it on a quiet machine, with CUPS_SERVER naming the tests' scheduler (the window asks the
# printing system for its printer). The test suite does not use it.
set -euo pipefail
radice=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$radice/build"}
giri=${GIRI:-21}
ktp="$build/app/ktp0strv"
prima=${KTP_PRIMA:?"KTP_PRIMA: the other ktp0strv to compare with"}
[ -x "$ktp" ] && [ -x "$prima" ] || { echo "manca $ktp o $prima" >&2; exit 1; }
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s '-screen 0 1280x1024x24' "$0" "$@"
fi

lavoro=$(mktemp -d)
trap 'rm -rf "$lavoro"' EXIT
adesso() { date +%s%N; }
mediana() { tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Microseconds from exec until the program's window is mapped; empty when it never is.
finestra() {
  local t0 pid i
  t0=$(adesso)
  "$1" >/dev/null 2>&1 &
  pid=$!
  for i in $(seq 1 2000); do
    if xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; then
      echo $(( ($(adesso) - t0) / 1000 ))
      break
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.002
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# The jobs first, then the windows: a window's end (the X server closing its resources, the
# session bus it started) would fall on the job that follows it. Then all of it again beside a
# job that keeps every core busy (reported, as a machine under load starts it).
declare -A tempi
carico() { for _ in $(seq "$(nproc)"); do ( while :; do :; done ) >/dev/null 2>&1 & echo $!; done; }
for fase in "" -carico; do
  pid_carico=()
  [ -n "$fase" ] && pid_carico=($(carico))
  for g in $(seq "$giri"); do
    for nome in ktp0strv prima; do
      programma=$ktp; [ "$nome" = prima ] && programma=$prima
      t0=$(adesso)
      "$programma" --codice ABC1234567 --procedi --pdf "$lavoro/$nome.pdf" 2>/dev/null
      t1=$(adesso)
      "$programma" --version >/dev/null
      t2=$(adesso)
      "$programma" --codice ABC1234567 --copie 999 --procedi --pdf "$lavoro/$nome.pdf" 2>/dev/null
      t3=$(adesso)
      tempi[$nome-etichetta$fase]+="$(( (t1 - t0) / 1000 )) "
      tempi[$nome-versione$fase]+="$(( (t2 - t1) / 1000 )) "
      tempi[$nome-copie$fase]+="$(( (t3 - t2) / 1000 )) "
    done
  done
  for g in $(seq "$giri"); do
    for nome in ktp0strv prima; do
      programma=$ktp; [ "$nome" = prima ] && programma=$prima
      tempi[$nome-finestra$fase]+="$(finestra "$programma") "
    done
  done
  for k in "${pid_carico[@]}"; do kill "$k"; done
done

printf '%-32s %12s %12s %8s\n' "mediana di $giri giri alternati" "ktp0strv ms" "prima ms" "rapporto"
for voce in etichetta versione copie finestra etichetta-carico versione-carico copie-carico \
  finestra-carico; do
  a=$(echo "${tempi[ktp0strv-$voce]}" | mediana)
  b=$(echo "${tempi[prima-$voce]}" | mediana)
  case $voce in
    etichetta*) titolo="1 etichetta in PDF" ;;
    versione*) titolo="--version" ;;
    copie*) titolo="999 copie in PDF" ;;
    finestra*) titolo="finestra fino a visibile" ;;
  esac
  case $voce in *-carico) titolo="$titolo, sotto carico" ;; esac
  printf '%-32s %12.1f %12.1f %8.2f\n' "$titolo" "$(awk -v m="$a" 'BEGIN { print m / 1000 }')" \
    "$(awk -v m="$b" 'BEGIN { print m / 1000 }')" "$(awk -v a="$a" -v b="$b" 'BEGIN { print a / b }')"
done
