#!/usr/bin/env bash
# The licence of every library the given executables and modules load (the loader's whole tree,
# as ldd lists it), read from the copyright file of the Debian package that holds it, one line
# a package. Fails when one is GPL-only: a library whose code the copyright file gives under
# the GPL alone (no other licence to choose, no linking exception) would leave the program's
# own licence no choice.
# Usage: licenze.sh FILE...
set -euo pipefail

# The packages of the library files, one dpkg -S for all; usrmerge puts /lib's files under
# /usr/lib, and dpkg knows each by one of its names. "?" for a file no package holds.
pacchetti_di() {
  local l f
  local -A nomi=()
  for l in "$@"; do
    for f in "$l" "$(realpath "$l")"; do
      nomi["$f"]=$l nomi["/usr$f"]=$l nomi["${f#/usr}"]=$l
    done
  done
  local -A trovati=()
  while IFS= read -r riga; do
    f=${riga#*: }
    [ -n "${nomi[$f]:-}" ] && trovati["${nomi[$f]}"]=${riga%%:*}
  done < <(dpkg -S "${!nomi[@]}" 2>/dev/null || true)
  for l in "$@"; do echo "${trovati[$l]:-?}"; done
}

# NAME: LICENCE, and "GPL-only" after it when it is. A machine-readable file (DEP-5) gives the
# licence of its "Files: *" paragraph, and the other code's licences when that one is GPL-bound;
# paragraphs of documentation, examples, tests and packaging are not the library's code. A
# free-form file is judged by the notices it holds.
licenza_di() {
  awk -v nome="$1" '
    function vincolata(espr,   congiunti, alternative, n, m, i, j, tutte) {
      # "A or B": one of them; "A and B", "A, and B": both. A conjunct of GPL alternatives only
      # binds the whole.
      n = split(espr, congiunti, /,? +and +/)
      for (i = 1; i <= n; i++) {
        m = split(congiunti[i], alternative, / +or +/)
        tutte = 1
        for (j = 1; j <= m; j++)
          if (alternative[j] !~ /^[[:space:]]*A?GPL/ || tolower(alternative[j]) ~ /exception/)
            tutte = 0
        if (tutte) return 1
      }
      return 0
    }
    function solo_contorno(file,   parti, n, i) {
      n = split(file, parti, /[[:space:]]+/)
      for (i = 1; i <= n; i++)
        if (parti[i] != "" && parti[i] !~ /(^|\/)(debian|docs?|examples?|snippets|tests?|testing|demos?|fuzz[^\/]*)(\/|$)|\.(qdoc|texi|[1-9])(\.in)?$|^(m4|build-aux)\//)
          return 0
      return 1
    }
    BEGIN { RS = ""; FS = "\n" }
    NR == 1 { dep5 = $0 ~ /^Format:/ }
    dep5 {
      file = ""; licenza = ""; campo = ""
      for (i = 1; i <= NF; i++) {
        if ($i ~ /^Files:/) { campo = "f"; file = substr($i, 7); continue }
        if ($i ~ /^License:/) { campo = "l"; licenza = substr($i, 9); sub(/^[[:space:]]+/, "", licenza); sub(/[[:space:]]+$/, "", licenza); continue }
        if ($i ~ /^[[:space:]]/ && campo == "f") { file = file " " $i; continue }
        campo = ""
      }
      if (file == "" || licenza == "" || solo_contorno(file)) next
      ++codice
      if (!vincolata(licenza)) libere[licenza] = 1
      if (stella == "" && (" " file " ") ~ /[[:space:]]\*[[:space:]]/) stella = licenza
      if (prima == "") prima = licenza
      next
    }
    { testo = testo "\n" $0 }
    END {
      if (dep5) {
        if (stella == "") stella = prima
        altre = ""
        if (vincolata(stella))
          for (l in libere) altre = altre (altre == "" ? "" : "; ") l
        solo_gpl = codice > 0 && length(libere) == 0
        printf "%s: %s%s%s\n", nome, stella, (altre == "" ? "" : " (other code: " altre ")"),
          (solo_gpl ? ": GPL-only" : "")
        exit
      }
      # Free-form: the notices that let a library be linked by any program.
      if (testo ~ /RUNTIME LIBRARY EXCEPTION|Runtime Library Exception/) l = "GPL-3+ with the GCC Runtime Library Exception"
      else if (testo ~ /Lesser General Public|Library General Public|LGPL/) l = "LGPL"
      else if (testo ~ /Permission is hereby granted|Permission to use, copy, modify|Redistribution and use in source and binary forms/) l = "permissive (MIT/BSD notice)"
      else if (testo ~ /General Public License/) l = "GPL: GPL-only"
      else l = "unknown: GPL-only"
      printf "%s: %s\n", nome, l
    }' "/usr/share/doc/$1/copyright"
}

librerie=$(ldd "$@" | awk '/=> \// { print $3 }' | sort -u)
[ -n "$librerie" ] || { echo "licenze.sh: no library found in $*" >&2; exit 1; }
esito=0
# shellcheck disable=SC2086 # one library a word
righe=$(pacchetti_di $librerie | sort -u | while read -r p; do
  if [ "$p" = "?" ] || [ ! -r "/usr/share/doc/$p/copyright" ]; then
    echo "$p: no copyright file: GPL-only"
  else
    licenza_di "$p"
  fi
done)
echo "$righe"
if grep -q ': GPL-only$' <<<"$righe"; then
  echo "licenze.sh: GPL-only libraries above" >&2
  esito=1
fi
exit $esito
