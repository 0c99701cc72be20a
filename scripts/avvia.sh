#!/usr/bin/env bash
# Sets up, builds and starts ktp0strv. Arguments are passed to the program.
set -euo pipefail
radice=$(cd "$(dirname "$0")/.." && pwd)
"$radice/scripts/setup.sh"
"$radice/scripts/build.sh" "$radice/build" >/dev/null
exec "$radice/build/app/ktp0strv" "$@"
