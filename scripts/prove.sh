#!/usr/bin/env bash
# Sets up, builds and runs every test headless, the Debian package's too, with the tests' own
# CUPS scheduler and LPrint label-printer server; then builds once more under AddressSanitizer
# and UndefinedBehaviorSanitizer and runs the tests that need no window, and those whose windows
# live on Qt's offscreen platform, again (the package is not built there).
# The scheduler and the server this run starts stop when it ends, however it ends; one already
# answering when it began (started by hand, scripts/cups.sh) is reused and left running, and
# KTP_TIENI_CUPS=1 keeps this run's for the next run or for ctest by hand.
set -euo pipefail
radice=$(cd "$(dirname "$0")/.." && pwd)
"$radice/scripts/setup.sh"
source "$radice/scripts/cartella_di_esecuzione.sh"

export QT_QPA_PLATFORM=offscreen
lavori=$(nproc)

# Every test, and the program under test, talks to the tests' private CUPS scheduler.
CUPS_SERVER=$("$radice/scripts/cups.sh" --server)
export CUPS_SERVER
tieni=${KTP_TIENI_CUPS:-}
if timeout 10 lpstat -o >/dev/null 2>&1; then tieni=1; fi
alla_fine() {
  togli_cartella_di_esecuzione
  if [ "$tieni" != 1 ]; then
    "$radice/scripts/lprint.sh" --stop
    "$radice/scripts/cups.sh" --stop
  fi
}
trap alla_fine EXIT
"$radice/scripts/cups.sh"
# The label printer served by LPrint.
"$radice/scripts/lprint.sh"
"$radice/scripts/build.sh" "$radice/build"
ctest --test-dir "$radice/build" --output-on-failure -j"$lavori"

"$radice/scripts/build.sh" "$radice/build-asan" -DKTP_SANITIZE=ON -DKTP_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$radice/build-asan" --output-on-failure -j"$lavori" -L '^(senza_finestra|finestra)$'
