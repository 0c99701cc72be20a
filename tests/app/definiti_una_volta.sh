#!/usr/bin/env bash
# No function or variable of the program is defined twice in what makes the executable or a
# module: the objects and static libraries of the build that the linker's map (-Map) names as
# its input (named from the folder the linker ran in, the map's), every member of each library counted whether the linker took it or not (a second
# definition there is one that link order alone leaves out). ALTRI: more objects or libraries
# to count with them.
#
#   tests/app/definiti_una_volta.sh CARTELLA_BUILD MAPPA [ALTRI...]
set -euo pipefail
build=$(cd "$1" && pwd)
mappa=$2
shift 2
cartella_mappa=$(cd "$(dirname "$mappa")" && pwd)

file=()
while read -r _ f; do
  case $f in /*) ;; *) f="$cartella_mappa/$f" ;; esac
  f=$(realpath -m "$f")
  # Only the program's own code: the system's libraries (libgcc.a is named twice) are not ours.
  case $f in
    "$build"/*)
      [ -f "$f" ] || { echo "$mappa: $f non c'è" >&2; exit 1; }
      file+=("$f") ;;
  esac
done < <(grep -E '^LOAD [^ ]+\.(o|a)$' "$mappa")
file+=("$@")
[ "${#file[@]}" -gt 0 ] || { echo "$mappa: nessun file del programma tra quelli del linker" >&2; exit 1; }

# Strong definitions only: weak ones (inline functions, templates) and unique globals are the
# same code emitted in each object that uses it, and the linker keeps one by design.
doppi=$(nm -A -g --defined-only "${file[@]}" 2>/dev/null |
  awk 'NF == 3 && $2 ~ /^[TDBRGS]$/ { dove = $1; sub(/:[0-9a-f]*$/, "", dove); n[$NF]++; d[$NF] = d[$NF] "\n    " dove }
       END { for (s in n) if (n[s] > 1) print s d[s] }')
simboli=$(nm -g --defined-only "${file[@]}" 2>/dev/null | awk 'NF == 3 && $2 ~ /^[TDBRGS]$/' | wc -l)
if [ -n "$doppi" ]; then
  echo "$mappa: simboli definiti più di una volta in ${#file[@]} file:" >&2
  echo "$doppi" | c++filt >&2
  exit 1
fi
echo "$mappa: $simboli simboli in ${#file[@]} file, ognuno definito una volta"
