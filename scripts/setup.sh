#!/usr/bin/env bash
# Installs the Debian packages KTP0STRV needs to build, run and test: each package is named once,
# in the one group below it belongs to. Idempotent: when every package is already there it only
# checks and returns, silently. What apt and dpkg say goes to a log file; the terminal gets one
# line (and the log's path when something fails).
#   scripts/setup.sh        what building, the tests and the packages need
#   scripts/setup.sh --ci   that, and what .ci/run needs besides (chroots, autopkgtest, clang)
set -euo pipefail

case "${1:-}" in
"" | --ci) ;;
*)
  echo "uso: $0 [--ci]" >&2
  exit 2
  ;;
esac

# Building the program: the same list as Build-Depends in debian/control, with the same names
# (tests/pacchetto/dipendenze.sh holds them equal, and every library below in one of the two).
per_costruire=(
  cmake libcups2-dev libdmtx-dev libfontconfig-dev libgl-dev libharfbuzz-dev liborcus-dev
  librsvg2-bin libzbar-dev libzint-dev libzxing-dev pkg-config qt6-base-dev zlib1g-dev
)
# Libraries only the tests and the benchmarks use.
solo_prove=(googletest libgtest-dev libgmock-dev libbenchmark-dev)
# The programs the tests run beside ours: printing, readers and renderers, a real X display.
programmi_di_prova=(
  cups cups-filters printer-driver-cups-pdf lprint
  poppler-utils ghostscript qpdf zbar-tools barcode imagemagick
  xvfb xauth xdotool x11-utils openbox
  python3-openpyxl python3-odf gnumeric
)
# Fonts, label templates and translations the program finds on the system.
dati=(
  fontconfig fonts-dejavu-core fonts-dejavu-extra fonts-liberation fonts-urw-base35
  fonts-noto-color-emoji glabels-data qt6-translations-l10n
)
# Building and checking the Debian package, and what its own test uses.
per_il_pacchetto=(
  build-essential debhelper dpkg-dev lintian
  appstream bash-completion desktop-file-utils file groff-base man-db
)
# Only for .ci/run: the minimal-chroot run, the package's test in a chroot, the clang build.
solo_ci=(autopkgtest clang debootstrap)

pacchetti=(
  "${per_costruire[@]}" "${solo_prove[@]}" "${programmi_di_prova[@]}" "${dati[@]}"
  "${per_il_pacchetto[@]}"
)
if [ "${1:-}" = --ci ]; then
  pacchetti+=("${solo_ci[@]}")
fi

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

registro=${XDG_CACHE_HOME:-$HOME/.cache}/ktp0strv/setup.log
mkdir -p "$(dirname "$registro")"
inizio=$SECONDS
{
  echo "$(date -u '+%F %T') installing: ${mancanti[*]}"
  "${come[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update &&
    "${come[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
      -o Dpkg::Use-Pty=0 "${mancanti[@]}"
} </dev/null >"$registro" 2>&1 || {
  tail -n 15 "$registro" >&2
  echo "setup.sh: could not install ${mancanti[*]}; see $registro (as root: apt-get install ${mancanti[*]})" >&2
  exit 1
}
echo "setup.sh: ${#mancanti[@]} packages installed ($(grep -c '^Setting up ' "$registro" || true)" \
  "with what they need) in $((SECONDS - inizio)) s; log: $registro"
