# Sourced by the scripts that start Qt programs (the program, the tests, the test lists a build
# makes). Qt keeps its sockets and locks in XDG_RUNTIME_DIR, which a desktop login provides and
# a console, a chroot or CI does not: without one it warns and falls back to a folder of its
# own. So, when the session gives none that is this user's own (mode 0700), the run gets a new
# private one, and togli_cartella_di_esecuzione (for the caller's EXIT trap) removes it again.
cartella_di_esecuzione_fatta=
if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -d "$XDG_RUNTIME_DIR" ] || [ -L "$XDG_RUNTIME_DIR" ] ||
  [ ! -O "$XDG_RUNTIME_DIR" ] || [ "$(stat -c %a "$XDG_RUNTIME_DIR")" != 700 ]; then
  XDG_RUNTIME_DIR=$(mktemp -d "${TMPDIR:-/tmp}/ktp-esecuzione-XXXXXX")
  chmod 700 "$XDG_RUNTIME_DIR"
  export XDG_RUNTIME_DIR
  cartella_di_esecuzione_fatta=$XDG_RUNTIME_DIR
fi
togli_cartella_di_esecuzione() {
  [ -z "$cartella_di_esecuzione_fatta" ] || rm -rf "$cartella_di_esecuzione_fatta"
}
