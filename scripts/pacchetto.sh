#!/usr/bin/env bash
# Builds the Debian packages (ktp0strv and its ktp0strv-dbgsym) with dpkg-buildpackage from a
# copy of this checkout's files, so nothing is written beside the checkout, and checks them with
# lintian: any error or warning fails. The configure values pass through the environment
# (KTP_CONTATTO, KTP_FIRMA, KTP_SITO: see debian/rules).
#   scripts/pacchetto.sh [FOLDER]   the packages land in FOLDER (default out/debian)
set -euo pipefail
radice=$(cd "$(dirname "$0")/.." && pwd)
uscita=$(realpath -m "${1:-$radice/out/debian}")
versione=$(dpkg-parsechangelog -l "$radice/debian/changelog" -S Version)
sorgenti="$uscita/ktp0strv-$versione"

rm -rf "$uscita"
mkdir -p "$sorgenti"
# The files git knows of, as they are now (committed or not); outside git, all but what builds
# leave.
sorgenti_del_progetto() {
  if git -C "$radice" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$radice" ls-files -z --cached --others --exclude-standard
  else
    (cd "$radice" && find . -mindepth 1 \( -path './build*' -o -path './out' -o -path './obj-*' \) \
      -prune -o \( -type f -o -type l \) -print0)
  fi
}
(cd "$radice" && sorgenti_del_progetto |
  while IFS= read -r -d '' file; do
    if [ -e "$file" ] || [ -L "$file" ]; then printf '%s\0' "$file"; fi
  done | xargs -0 cp --parents --no-dereference --preserve=mode,timestamps -t "$sorgenti")
(cd "$sorgenti" && dpkg-buildpackage -us -uc -b) >"$uscita/costruzione.log" 2>&1 || {
  tail -n 40 "$uscita/costruzione.log" >&2
  echo "pacchetto.sh: dpkg-buildpackage failed; see $uscita/costruzione.log" >&2
  exit 1
}
# The .changes names the packages' maintainer too, as Maintainer and as Changed-By: the same
# person as the .deb, from the same configure values (dpkg-buildpackage would take the source's
# placeholder and the changelog's signer).
manutentore=$(cat "$sorgenti"/obj-*/pacchetto/debian-manutentore)
cambi=$(ls "$uscita"/*.changes)
(cd "$sorgenti" && dpkg-genchanges -b "-m$manutentore" "-e$manutentore" -O"$cambi") \
  >>"$uscita/costruzione.log" 2>&1 || {
  echo "pacchetto.sh: dpkg-genchanges failed; see $uscita/costruzione.log" >&2
  exit 1
}
for deb in "$uscita"/*.deb; do
  for campo in Maintainer Changed-By; do
    if [ "$(grep -m1 "^$campo: " "$cambi" | cut -d' ' -f2-)" != "$(dpkg-deb -f "$deb" Maintainer)" ]; then
      echo "pacchetto.sh: the .changes' $campo is not $(basename "$deb")'s Maintainer" >&2
      exit 1
    fi
  done
done
rm -rf "$sorgenti"
lintian --fail-on error,warning "$uscita"/*.changes
ls "$uscita"/*.deb
