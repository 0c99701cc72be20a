#!/usr/bin/env bash
# Builds the Debian package from a build folder, as a user would with cpack, into FOLDER and
# unpacks it into FOLDER/radice, where the package tests look at what it installs.
# Usage: costruisci.sh CPACK BUILD_FOLDER FOLDER
set -euo pipefail
cpack=$1
albero=$2
cartella=$3
# Emptied, not removed: a user who may write only this folder of the build runs it too.
mkdir -p "$cartella"
find "$cartella" -mindepth 1 -delete
if ! "$cpack" -G DEB --config "$albero/CPackConfig.cmake" -B "$cartella" >"$cartella/cpack.log" 2>&1; then
  cat "$cartella/cpack.log" >&2
  exit 1
fi
pacchetti=("$cartella"/*.deb)
if [ ${#pacchetti[@]} -ne 1 ] || [ ! -f "${pacchetti[0]}" ]; then
  echo "expected one package in $cartella, found: ${pacchetti[*]}" >&2
  exit 1
fi
dpkg-deb -x "${pacchetti[0]}" "$cartella/radice"
