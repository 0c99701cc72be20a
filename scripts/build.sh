#!/usr/bin/env bash
# Configures and builds into build/ (or the folder given), reusing what is already built.
set -euo pipefail
radice=$(cd "$(dirname "$0")/.." && pwd)
cartella=${1:-"$radice/build"}
shift || true
cmake -S "$radice" -B "$cartella" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$cartella" -j"$(nproc)"
