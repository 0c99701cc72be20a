#!/usr/bin/env bash
# Starts the CUPS scheduler (when it is not running) and sets up two cups-pdf queues for the
# tests: PDF, the default printer, and PDF_margini, whose A4 page declares unprintable margins
# (1/4 inch left and right, 1/2 inch top and bottom). Finished jobs land as PDF files in
# $HOME/PDF. Idempotent.
set -euo pipefail

if [ "$(id -u)" -eq 0 ]; then come=(); else come=(sudo); fi

if ! lpstat -r 2>/dev/null | grep -q 'is running'; then
  "${come[@]}" cupsd
  for _ in $(seq 1 50); do
    lpstat -r 2>/dev/null | grep -q 'is running' && break
    sleep 0.2
  done
fi
if ! lpstat -r 2>/dev/null | grep -q 'is running'; then
  echo "cups.sh: the CUPS scheduler did not start" >&2
  exit 1
fi

ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
if ! lpstat -p PDF >/dev/null 2>&1; then
  "${come[@]}" lpadmin -p PDF -v cups-pdf:/ -E -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd
fi
"${come[@]}" lpadmin -d PDF

if ! lpstat -p PDF_margini >/dev/null 2>&1; then
  margini=$(mktemp --suffix=.ppd)
  sed -e 's|^\*ImageableArea A4/A4: .*|*ImageableArea A4/A4: "18 36 577 806"|' "$ppd" >"$margini"
  "${come[@]}" lpadmin -p PDF_margini -v cups-pdf:/ -E -P "$margini"
  rm -f "$margini"
fi
casa=$(getent passwd "$(id -un)" | cut -d: -f6)
mkdir -p "${casa:-$HOME}/PDF"
