#!/usr/bin/env bash
# Sets up, builds and starts ktp0strv. Arguments are passed to the program.
set -euo pipefail
radice=$(cd "$(dirname "$0")/.." && pwd)
"$radice/scripts/setup.sh"
source "$radice/scripts/cartella_di_esecuzione.sh"
trap togli_cartella_di_esecuzione EXIT
"$radice/scripts/build.sh" "$radice/build" >/dev/null
"$radice/build/app/ktp0strv" "$@"
