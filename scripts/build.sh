#!/usr/bin/env bash
# Configures and builds into build/ (or the folder given), reusing what is already built.
set -euo pipefail
radice=$(cd "$(dirname "$0")/.." && pwd)
cartella=${1:-"$radice/build"}
shift || true
# The build runs the test programs to list their tests: Qt programs.
source "$radice/scripts/cartella_di_esecuzione.sh"
trap togli_cartella_di_esecuzione EXIT
cmake -S "$radice" -B "$cartella" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$cartella" -j"$(nproc)"
