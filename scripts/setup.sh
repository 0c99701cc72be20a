#!/usr/bin/env bash
# Installs the Debian packages KTP0STRV needs to build, run and test. Idempotent: when every
# package is already there it only checks and returns.
set -euo pipefail

# Building the program: the same list as Build-Depends in debian/control, with the same names
# (tests/pacchetto/dipendenze.sh holds them equal, and every library below in one of the two).
per_costruire=(
  cmake libcups2-dev libdmtx-dev libfontconfig-dev libgl-dev libharfbuzz-dev libpoppler-cpp-dev
  librsvg2-bin libzbar-dev libzint-dev libzxing-dev pkg-config qt6-base-dev zlib1g-dev
)
# Libraries only the tests and the benchmarks use.
solo_prove=(googletest libgtest-dev libgmock-dev libbenchmark-dev)

pacchetti=(
  "${per_costruire[@]}" "${solo_prove[@]}" debhelper lintian
  build-essential cmake pkg-config zlib1g-dev
  qt6-base-dev libgl-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libzxing-dev libpoppler-cpp-dev libzbar-dev
  cups cups-filters printer-driver-cups-pdf poppler-utils lprint
  xvfb xauth imagemagick xdotool x11-utils openbox
  fonts-dejavu-core fonts-liberation fonts-urw-base35 fonts-noto-color-emoji
  barcode ghostscript
  libcups2-dev libharfbuzz-dev libfontconfig-dev qpdf
  glabels-data qt6-translations-l10n
  desktop-file-utils appstream librsvg2-bin bash-completion man-db groff-base dpkg-dev file
  fontconfig zbar-tools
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

if [ "$(id -u)" -eq 0 ]; then
  come=()
elif command -v sudo >/dev/null; then
  come=(sudo)
else
  echo "setup.sh: these Debian packages are missing and there is no sudo to install them:" >&2
  echo "  ${mancanti[*]}" >&2
  echo "as root: apt-get install ${mancanti[*]}" >&2
  exit 1
fi
echo "Installing: ${mancanti[*]}"
if ! "${come[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq ||
  ! "${come[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${mancanti[@]}"; then
  echo "setup.sh: could not install them; as root: apt-get install ${mancanti[*]}" >&2
  exit 1
fi
