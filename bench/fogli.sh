#!/usr/bin/env bash
# A list of 100,000 rows read and printed to a PDF, from a spreadsheet beside the same rows as
# CSV: `ktp0strv --elenco FILE --tipo 128B --pdf` on the CSV, on an .xlsx written by openpyxl and
# on an .ods converted from it by Gnumeric's ssconvert, interleaved GIRI times (default 5). The
# table gives each one's median time and peak memory (the process's maximum resident set, from
# GNU time) and its time as a ratio of the CSV's.
#
#   bench/fogli.sh [CARTELLA_BUILD]       (GIRI=5 RIGHE=100000)
#
# Needs python3-openpyxl and gnumeric (scripts/setup.sh installs them). The test suite does not
# use it.
set -euo pipefail
radice=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$radice/build"}
giri=${GIRI:-5}
righe=${RIGHE:-100000}
ktp="$build/app/ktp0strv"
[ -x "$ktp" ] || { echo "manca $ktp" >&2; exit 1; }

lavoro=$(mktemp -d)
trap 'rm -rf "$lavoro"' EXIT
adesso() { date +%s%N; }
mediana() { tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The same rows three ways: a code and a description each, as a price list holds them.
/usr/bin/python3 - "$lavoro" "$righe" <<'FINE'
import sys, openpyxl
cartella, righe = sys.argv[1], int(sys.argv[2])
wb = openpyxl.Workbook(write_only=True)
ws = wb.create_sheet("Elenco")
ws.append(["codice", "descrizione"])
with open(cartella + "/elenco.csv", "w") as csv:
    csv.write("codice;descrizione\n")
    for n in range(1, righe + 1):
        codice, descrizione = "ABC%07d" % n, "Articolo numero %07d" % n
        ws.append([codice, descrizione])
        csv.write("%s;%s\n" % (codice, descrizione))
wb.save(cartella + "/elenco.xlsx")
FINE
GSETTINGS_BACKEND=memory ssconvert "$lavoro/elenco.xlsx" "$lavoro/elenco.ods" >/dev/null 2>&1

declare -A tempi picchi
for g in $(seq "$giri"); do
  for f in csv xlsx ods; do
    t0=$(adesso)
    /usr/bin/time -f %M -o "$lavoro/picco" "$ktp" --elenco "$lavoro/elenco.$f" --tipo 128B \
      --pdf "$lavoro/elenco-$f.pdf" 2>/dev/null
    tempi[$f]+=" $(( ($(adesso) - t0) / 1000000 ))"
    picchi[$f]+=" $(tail -1 "$lavoro/picco")"
  done
done

csv=$(echo "${tempi[csv]}" | mediana)
printf '%-6s %12s %10s %14s\n' file "mediana ms" "× CSV" "picco MiB"
for f in csv xlsx ods; do
  t=$(echo "${tempi[$f]}" | mediana)
  p=$(echo "${picchi[$f]}" | mediana)
  printf '%-6s %12s %10s %14s\n' "$f" "$t" "$(awk -v a="$t" -v b="$csv" 'BEGIN { printf "%.2f", a / b }')" \
    "$(awk -v k="$p" 'BEGIN { printf "%.1f", k / 1024 }')"
done
for f in xlsx ods; do
  cmp -s <(pdftotext "$lavoro/elenco-csv.pdf" - 2>/dev/null | md5sum) \
    <(pdftotext "$lavoro/elenco-$f.pdf" - 2>/dev/null | md5sum) ||
    echo "attenzione: il PDF di $f non ha lo stesso testo di quello del CSV" >&2
done
