#!/usr/bin/env bash
# Sets up, builds and runs every test headless, the Debian package's too, with the tests' own
# CUPS scheduler and LPrint label-printer server (stopped again at the end); then builds once more
# under AddressSanitizer and UndefinedBehaviorSanitizer and runs the tests that need no window, and
# those whose windows live on Qt's offscreen platform, again (the package is not built there).
set -euo pipefail
radice=$(cd "$(dirname "$0")/.." && pwd)
"$radice/scripts/setup.sh"

export QT_QPA_PLATFORM=offscreen
lavori=$(nproc)

# Every test, and the program under test, talks to the tests' private CUPS scheduler.
"$radice/scripts/cups.sh"
CUPS_SERVER=$("$radice/scripts/cups.sh" --server)
export CUPS_SERVER
# The label printer served by LPrint, for this run only.
trap '"$radice/scripts/lprint.sh" --stop' EXIT
"$radice/scripts/lprint.sh"
"$radice/scripts/build.sh" "$radice/build"
ctest --test-dir "$radice/build" --output-on-failure -j"$lavori"

"$radice/scripts/build.sh" "$radice/build-asan" -DKTP_SANITIZE=ON -DKTP_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$radice/build-asan" --output-on-failure -j"$lavori" -L '^(senza_finestra|finestra)$'
