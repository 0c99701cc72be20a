#!/usr/bin/env bash
# Installs the Debian packages KTP0STRV needs to build, run and test. Idempotent: when every
# package is already there it only checks and returns.
set -euo pipefail

pacchetti=(
  build-essential cmake pkg-config zlib1g-dev
  qt6-base-dev libgl-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libzxing-dev libzint-dev
  cups printer-driver-cups-pdf poppler-utils
  xvfb xauth imagemagick xdotool x11-utils openbox
  fonts-dejavu-core fonts-liberation fonts-urw-base35
  barcode ghostscript
  libcups2-dev libharfbuzz-dev libfontconfig-dev qpdf
  glabels-data qt6-translations-l10n
  desktop-file-utils appstream librsvg2-bin bash-completion man-db groff-base dpkg-dev file
)

mancanti=()
for p in "${pacchetti[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    mancanti+=("$p")
  fi
done

if [ ${#mancanti[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${mancanti[*]}"
if [ "$(id -u)" -eq 0 ]; then
  come=()
else
  come=(sudo)
fi
"${come[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${come[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${mancanti[@]}"
