#!/usr/bin/env bash
# ktp0strv beside other label programs on the same job: 999 labels of Code 39 "ABC1234567" on
# the default sheet (2 x 10 labels of 72 x 23 mm on A4, 50 pages), as a PDF. Each program runs
# GIRI times, interleaved; the table gives the median wall time, its ratio to GNU barcode +
# ps2pdf's, the bytes, and whether page 1 reads (ZXing, through build/bench/leggi_pagina).
# Then the 1-label job; then a list of 10,000 different Code 39 codes on the same sheet (500
# pages) beside GNU barcode writing its PostScript (-i), GNU barcode + ps2pdf and zint +
# ghostscript; then the same 999 labels through the cups-pdf queue of the tests' scheduler
# until its file is complete, beside lp of GNU barcode's PostScript. Between them, a list of
# 10,000 rows with descriptions: CPU time (user + system) beside GNU barcode's PostScript of the
# same codes, its wall time also beside a job that keeps every core busy, its bytes beside the
# rectangle floor of the same pages (bench/pavimento.py); a series of 10,000 codes with one
# and two copies; and the preflight (--verifica) of the 999-label sheet and of 1,000 rows.
#
#   bench/confronta.sh [CARTELLA_BUILD]      (GIRI=5, KTP_PRIMA=another ktp0strv to compare)
#
# It installs the Debian packages it needs (barcode, ghostscript, libpostscriptbarcode,
# glabels, zint, qpdf, python3, time), with sudo when not root. The test suite does not use it.
set -euo pipefail
radice=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$radice/build"}
giri=${GIRI:-5}
ktp="$build/app/ktp0strv"
lettore="$build/bench/leggi_pagina"
prima=${KTP_PRIMA:-}
[ -x "$ktp" ] && [ -x "$lettore" ] || { echo "manca $ktp o $lettore: ./scripts/build.sh" >&2; exit 1; }

mancanti=()
for p in barcode ghostscript libpostscriptbarcode glabels poppler-utils zint qpdf python3 time; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || mancanti+=("$p")
done
if [ ${#mancanti[@]} -gt 0 ]; then
  su=""; [ "$(id -u)" -ne 0 ] && su=sudo
  $su env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${mancanti[@]}"
fi
bwipp=/usr/share/libpostscriptbarcode/barcode.ps

lavoro=$(mktemp -d /tmp/ktp-confronta-XXXXXX)
trap 'rm -rf "$lavoro"' EXIT
cd "$lavoro"
export QT_QPA_PLATFORM=offscreen

# --- The inputs, made once ---
for i in $(seq 999); do echo ABC1234567; done > codici.txt
echo ABC1234567 > codice.txt

# BWIPP (its resources read first, then this): the same sheet drawn by PostScript, the symbol
# 74.49 mm wide (191 modules of 0.39 mm) centred on its label, 12 mm bars, the code in clear.
bwipp_ps() { # $1 labels
  cat <<EOF
%!PS
/mm { 72 mul 25.4 div } def
/etichetta { % column row
  /r exch def /c exch def
  gsave
  1 74.5 c mul add 72 74.49 sub 2 div add mm  297 1 sub 25 r mul sub 23 sub 4 add mm translate
  0 0 moveto (ABC1234567) (includetext width=2.9327 height=0.4724 textsize=8)
  /code39 /uk.co.terryburton.bwipp findresource exec
  grestore
} def
0 1 $(($1 - 1)) { /k exch def
  k 0 gt k 20 mod 0 eq and { showpage } if
  k 20 mod 2 mod  k 20 mod 2 idiv etichetta
} for
showpage
EOF
}
bwipp_ps 999 > bwipp.ps
bwipp_ps 1 > bwipp1.ps

# glabels: a document of one Code 39 barcode on a template of the default sheet.
cat > foglio.glabels <<'EOF'
<?xml version="1.0"?>
<Glabels-document xmlns="http://glabels.org/xmlns/3.0/">
  <Template brand="KTP" part="2x10" size="A4" description="72 x 23 mm, 2 x 10">
    <Meta category="label"/>
    <Label-rectangle id="0" width="72mm" height="23mm" round="0mm" x_waste="0mm" y_waste="0mm">
      <Markup-margin size="0mm"/>
      <Layout nx="2" ny="10" x0="1mm" y0="1mm" dx="74.5mm" dy="25mm"/>
    </Label-rectangle>
  </Template>
  <Objects id="0" rotate="False">
    <Object-barcode x="0mm" y="4mm" w="72mm" h="15mm" backend="built-in" style="Code39"
      data="ABC1234567" text="True" checksum="False" color="0x000000ff"
      a0="1" a1="0" a2="0" a3="1" a4="0" a5="0"/>
  </Objects>
</Glabels-document>
EOF

# --- The programs, each writing $1 (a PDF) for $2 labels ---
ktp0strv() { "$ktp" --codice ABC1234567 --copie "$2" --procedi --pdf "$1" 2>/dev/null; }
ktp0strv_prima() { "$prima" --codice ABC1234567 --copie "$2" --procedi --pdf "$1" 2>/dev/null; }
gnu_barcode() {
  local c=codici.txt; [ "$2" = 1 ] && c=codice.txt
  barcode -e 39 -c -u mm -t 2x10+1+1 -p a4 -i "$c" -o "$1.ps" && ps2pdf "$1.ps" "$1"
}
bwipp() {
  local p=bwipp.ps; [ "$2" = 1 ] && p=bwipp1.ps
  gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pdfwrite -sOutputFile="$1" "$bwipp" "$p"
}
# Its batch printer takes whole sheets (999 labels: 50 sheets, 1000 labels) or copies of one.
glabels() {
  local quanti=(-c 1); [ "$2" != 1 ] && quanti=(-s $(( ($2 + 19) / 20 )))
  glabels-3-batch "${quanti[@]}" -o "$1" foglio.glabels >/dev/null 2>&1
}

adesso() { date +%s%N; }
mediana() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

programmi=(ktp0strv gnu_barcode bwipp glabels)
[ -n "$prima" ] && programmi=(ktp0strv ktp0strv_prima gnu_barcode bwipp glabels)

declare -A tempi
for etichette in 999 1; do
  for g in $(seq "$giri"); do
    for p in "${programmi[@]}"; do
      rm -f "$p-$etichette.pdf"
      t0=$(adesso)
      "$p" "$p-$etichette.pdf" "$etichette"
      t1=$(adesso)
      tempi[$p-$etichette]+="$(( (t1 - t0) / 1000 )) "
    done
  done
done

riga() { printf '%-22s %12s %8s %10s %8s %-s\n' "$@"; }
riferimento=$(echo ${tempi[gnu_barcode-999]} | tr ' ' '\n' | mediana)
byte_riferimento=$(stat -c %s gnu_barcode-999.pdf)
echo "999 etichette di Code 39 ABC1234567, foglio 2 x 10 su A4; mediana di $giri giri alternati"
riga programma "ms (mediana)" "× GNU" byte "× GNU" "pagina 1 letta (celle)"
for p in "${programmi[@]}"; do
  m=$(echo ${tempi[$p-999]} | tr ' ' '\n' | mediana)
  b=$(stat -c %s "$p-999.pdf")
  pdftoppm -r 300 -gray -f 1 -l 1 -singlefile "$p-999.pdf" pag
  letto=$("$lettore" pag.pgm 300 || true)
  riga "$p" "$(awk -v m="$m" 'BEGIN { printf "%.1f", m / 1000 }')" \
    "$(awk -v m="$m" -v r="$riferimento" 'BEGIN { printf "%.3f", m / r }')" "$b" \
    "$(awk -v b="$b" -v r="$byte_riferimento" 'BEGIN { printf "%.3f", b / r }')" "$letto"
done
echo
echo "Una etichetta"
riga programma "ms (mediana)" "× 999" byte "" ""
for p in "${programmi[@]}"; do
  m1=$(echo ${tempi[$p-1]} | tr ' ' '\n' | mediana)
  m=$(echo ${tempi[$p-999]} | tr ' ' '\n' | mediana)
  riga "$p" "$(awk -v m="$m1" 'BEGIN { printf "%.1f", m / 1000 }')" \
    "$(awk -v m="$m" -v u="$m1" 'BEGIN { printf "%.2f", m / u }')" "$(stat -c %s "$p-1.pdf")" "" ""
done
if [ -n "$prima" ]; then
  m1=$(echo ${tempi[ktp0strv-1]} | tr ' ' '\n' | mediana)
  p1=$(echo ${tempi[ktp0strv_prima-1]} | tr ' ' '\n' | mediana)
  echo "1 etichetta: ktp0strv / ktp0strv_prima = $(awk -v a="$m1" -v b="$p1" 'BEGIN { printf "%.2f", a / b }')"
fi

# --- 10,000 different codes: a list job ---
seq -f 'C%05g' 1 10000 > lista.txt
{ echo codice; cat lista.txt; } > lista.csv
# zint draws one EPS a code; this PostScript places them on the same sheet, 20 a page.
{
  echo '%!PS'
  echo '/mm { 72 mul 25.4 div } def'
  echo '/etichetta { /r exch def /c exch def /f exch def save /showpage {} def'
  echo '  1 74.5 c mul add 4 add mm 297 1 sub 25 r mul sub 23 sub 3 add mm translate'
  echo '  0.9 0.5 scale f run restore } def'
  for i in $(seq 0 9999); do
    printf '(z%05d.eps) %d %d etichetta
' $((i + 1)) $((i % 2)) $((i % 20 / 2))
    [ $((i % 20)) -eq 19 ] && echo showpage
  done
} > zint_foglio.ps
ktp0strv_elenco() { "$ktp" --elenco lista.csv --tipo 39 --pdf "$1" 2>/dev/null; }
ktp0strv_prima_elenco() { "$prima" --elenco lista.csv --tipo 39 --pdf "$1" 2>/dev/null; }
gnu_barcode_ps() { barcode -e 39 -c -u mm -t 2x10+1+1 -p a4 -i lista.txt -o "$1.ps"; }
gnu_ps2pdf() { gnu_barcode_ps "$1" && ps2pdf "$1.ps" "$1"; }
zint_gs() {
  rm -f z?????.eps
  zint --batch -b CODE39 --filetype=eps --height=40 -o 'z~~~~~.eps' -i lista.txt >/dev/null &&
    gs -q -dNOPAUSE -dBATCH -dNOSAFER -sDEVICE=pdfwrite -sOutputFile="$1" \
      zint_foglio.ps
}
elenco=(ktp0strv_elenco gnu_barcode_ps gnu_ps2pdf zint_gs)
[ -n "$prima" ] && elenco=(ktp0strv_elenco ktp0strv_prima_elenco gnu_barcode_ps gnu_ps2pdf zint_gs)
declare -A tempi_elenco
for g in $(seq "$giri"); do
  for p in "${elenco[@]}"; do
    rm -f "$p.pdf" "$p.pdf.ps"
    t0=$(adesso)
    "$p" "$p.pdf"
    t1=$(adesso)
    tempi_elenco[$p]+="$(( (t1 - t0) / 1000 )) "
  done
done
echo
echo "10.000 codici diversi di Code 39 (C00001 ...), foglio 2 x 10 su A4, 500 pagine; mediana di $giri giri alternati"
riga programma "ms (mediana)" "× GNU PS" byte "" "pagina 1 letta (celle)"
riferimento=$(echo ${tempi_elenco[gnu_barcode_ps]} | tr ' ' '\n' | mediana)
for p in "${elenco[@]}"; do
  m=$(echo ${tempi_elenco[$p]} | tr ' ' '\n' | mediana)
  f="$p.pdf"; [ "$p" = gnu_barcode_ps ] && f="$p.pdf.ps"
  letto=""
  if [ "$p" != gnu_barcode_ps ]; then
    pdftoppm -r 300 -gray -f 1 -l 1 -singlefile "$f" pag
    letto=$("$lettore" pag.pgm 300 || true)
  fi
  riga "$p" "$(awk -v m="$m" 'BEGIN { printf "%.1f", m / 1000 }')" \
    "$(awk -v m="$m" -v r="$riferimento" 'BEGIN { printf "%.3f", m / r }')" "$(stat -c %s "$f")" "" "$letto"
done

# --- A list of 10,000 rows with a description: CPU time beside GNU barcode's PostScript, bytes
# beside the rectangle floor (bench/pavimento.py) ---
awk 'BEGIN { print "codice;descrizione"; for (i = 1; i <= 10000; i++) printf "A%06d;Articolo numero %d\n", i, i }' > articoli.csv
tail -n +2 articoli.csv | cut -d';' -f1 > articoli.txt
# Wall, user and system seconds of a command, appended to the list named by $1.
cronometra() {
  local voce=$1; shift
  /usr/bin/time -f '%e %U %S' -o cpu.txt "$@" 2>/dev/null >/dev/null || true
  tempi_cpu[$voce]+="$(awk '{ printf "%d", ($2 + $3) * 1000 }' cpu.txt) "
  tempi_muro[$voce]+="$(awk '{ printf "%d", $1 * 1000 }' cpu.txt) "
}
articoli=(ktp0strv gnu_barcode_ps)
[ -n "$prima" ] && articoli=(ktp0strv ktp0strv_prima gnu_barcode_ps)
programma_di() { case $1 in ktp0strv*prima*) echo "$prima" ;; *) echo "$ktp" ;; esac; }
declare -A tempi_cpu tempi_muro
# Then the same beside a job that keeps every core busy: the wall time, reported.
carico() { for _ in $(seq "$(nproc)"); do ( while :; do :; done ) >/dev/null 2>&1 & echo $!; done; }
for fase in libero carico; do
  pid_carico=()
  [ "$fase" = carico ] && pid_carico=($(carico))
  for g in $(seq "$giri"); do
    for p in "${articoli[@]}"; do
      if [ "$p" = gnu_barcode_ps ]; then
        cronometra "$fase-$p" barcode -e 39 -c -u mm -t 2x10+1+1 -p a4 -i articoli.txt -o articoli-gnu.ps
      else
        cronometra "$fase-$p" "$(programma_di "$p")" --elenco articoli.csv --tipo 39 --pdf "articoli-$p.pdf"
      fi
    done
  done
  for k in "${pid_carico[@]}"; do kill "$k"; done
  wait 2>/dev/null || true
done
python3 "$radice/bench/pavimento.py" articoli-ktp0strv.pdf pavimento.pdf
pavimento=$(stat -c %s pavimento.pdf)
echo
echo "10.000 righe A000001;Articolo numero 1 ... di Code 39, 500 pagine; mediana di $giri giri alternati"
echo "pavimento di rettangoli (bench/pavimento.py, stessi pixel a 1200 dpi): $pavimento byte"
printf '%-22s %9s %9s %9s %10s %8s %10s %-s\n' programma "CPU ms" "× GNU" "muro ms" "carico ms" byte "× pav." "pagina 1 (celle)"
cpu_gnu=$(echo ${tempi_cpu[libero-gnu_barcode_ps]} | tr ' ' '\n' | mediana)
for p in "${articoli[@]}"; do
  c=$(echo ${tempi_cpu[libero-$p]} | tr ' ' '\n' | mediana)
  m=$(echo ${tempi_muro[libero-$p]} | tr ' ' '\n' | mediana)
  mc=$(echo ${tempi_muro[carico-$p]} | tr ' ' '\n' | mediana)
  if [ "$p" = gnu_barcode_ps ]; then
    b=$(stat -c %s articoli-gnu.ps); rp=""; letto=""
  else
    b=$(stat -c %s "articoli-$p.pdf")
    rp=$(awk -v b="$b" -v r="$pavimento" 'BEGIN { printf "%.3f", b / r }')
    pdftoppm -r 300 -gray -f 1 -l 1 -singlefile "articoli-$p.pdf" pag
    letto=$("$lettore" pag.pgm 300 || true)
  fi
  printf '%-22s %9s %9s %9s %10s %8s %10s %-s\n' "$p" "$c" \
    "$(awk -v c="$c" -v r="$cpu_gnu" 'BEGIN { printf "%.3f", c / r }')" "$m" "$mc" "$b" "$rp" "$letto"
done
pdftotext -f 1 -l 1 articoli-ktp0strv.pdf - | grep -q 'Articolo numero 1$' &&
  echo "testo della pagina 1 cercabile: sì" || echo "testo della pagina 1 cercabile: NO"

# --- Copies of a series: twice the labels, about twice the cost ---
declare -A tempi_copie
copie=(ktp0strv)
[ -n "$prima" ] && copie=(ktp0strv ktp0strv_prima)
for g in $(seq "$giri"); do
  for p in "${copie[@]}"; do
    for n in 1 2; do
      t0=$(adesso)
      "$(programma_di "$p")" --serie 'S{0000001-0010000}' --copie "$n" --pdf "copie-$p-$n.pdf" 2>/dev/null
      t1=$(adesso)
      tempi_copie[$p-$n]+="$(( (t1 - t0) / 1000 )) "
    done
  done
done
echo
echo "--serie 'S{0000001-0010000}' con --copie 1 e 2; mediana di $giri giri alternati"
printf '%-22s %10s %10s %8s %10s %10s %8s\n' programma "ms 1" "ms 2" "× tempo" "byte 1" "byte 2" "× byte"
for p in "${copie[@]}"; do
  a=$(echo ${tempi_copie[$p-1]} | tr ' ' '\n' | mediana)
  b=$(echo ${tempi_copie[$p-2]} | tr ' ' '\n' | mediana)
  s1=$(stat -c %s "copie-$p-1.pdf"); s2=$(stat -c %s "copie-$p-2.pdf")
  printf '%-22s %10.1f %10.1f %8.2f %10s %10s %8.2f\n' "$p" "$(awk -v m="$a" 'BEGIN { print m / 1000 }')" \
    "$(awk -v m="$b" 'BEGIN { print m / 1000 }')" "$(awk -v a="$a" -v b="$b" 'BEGIN { print b / a }')" \
    "$s1" "$s2" "$(awk -v a="$s1" -v b="$s2" 'BEGIN { print b / a }')"
done

# --- The preflight: the 999-label sheet and a list of 1,000 rows read back at 300 dpi ---
head -1001 articoli.csv > mille.csv
declare -A tempi_verifica
for g in $(seq "$giri"); do
  for p in "${copie[@]}"; do
    programma=$(programma_di "$p")
    t0=$(adesso)
    "$programma" --codice ABC1234567 --copie 999 --procedi --verifica 2>/dev/null || true
    t1=$(adesso)
    "$programma" --elenco mille.csv --tipo 39 --verifica 2>/dev/null || true
    t2=$(adesso)
    tempi_verifica[$p-999]+="$(( (t1 - t0) / 1000 )) "
    tempi_verifica[$p-mille]+="$(( (t2 - t1) / 1000 )) "
  done
done
echo
echo "--verifica a 300 dpi ($(nproc) processori); mediana di $giri giri alternati"
printf '%-22s %16s %16s\n' programma "999 etichette ms" "1.000 righe ms"
for p in "${copie[@]}"; do
  a=$(echo ${tempi_verifica[$p-999]} | tr ' ' '\n' | mediana)
  b=$(echo ${tempi_verifica[$p-mille]} | tr ' ' '\n' | mediana)
  printf '%-22s %16.1f %16.1f\n' "$p" "$(awk -v m="$a" 'BEGIN { print m / 1000 }')" \
    "$(awk -v m="$b" 'BEGIN { print m / 1000 }')"
done

# --- Through the cups-pdf queue of the tests' scheduler ---
echo
presa=$("$radice/scripts/cups.sh" --server 2>/dev/null || true)
if [ -z "$presa" ] || ! "$radice/scripts/cups.sh" >/dev/null 2>&1; then
  echo "coda cups-pdf: scheduler delle prove non disponibile"
  exit 0
fi
export CUPS_SERVER=$presa
# The tests' queues keep each job in the scheduler's folder; cups-pdf (root only) is CUPS_PDF.
if ! lpstat -p CUPS_PDF >/dev/null 2>&1; then
  echo "coda cups-pdf: c'è solo per root (CUPS_PDF)"
  exit 0
fi
uscita=$(getent passwd "$(id -un)" | cut -d: -f6)/PDF
# Waits until cups-pdf's file for the title is there and whole (pdfinfo reads it).
attendi() {
  local fine=$(( $(date +%s) + 120 ))
  while [ "$(date +%s)" -lt "$fine" ]; do
    for f in "$uscita/$1"*.pdf; do
      [ -e "$f" ] && pdfinfo "$f" >/dev/null 2>&1 && { echo "$f"; return 0; }
    done
    sleep 0.02
  done
  return 1
}
barcode -e 39 -c -u mm -t 2x10+1+1 -p a4 -i codici.txt -o gnu.ps
declare -A coda
in_coda=(ktp0strv lp_gnu)
[ -n "$prima" ] && in_coda=(ktp0strv ktp0strv_prima lp_gnu)
for g in $(seq "$giri"); do
  for p in "${in_coda[@]}"; do
    titolo="ktpconf$$-$p-$g"
    t0=$(adesso)
    if [ "$p" != lp_gnu ]; then
      # The job's title is "ktp0strv CODE": the code (upper case, as Code 39 takes it)
      # carries the run's name.
      programma=$ktp lettera=K
      [ "$p" = ktp0strv_prima ] && programma=$prima lettera=P
      "$programma" --codice "$lettera$$-$g" --copie 999 --procedi --stampante CUPS_PDF 2>/dev/null
      titolo="ktp0strv_$lettera$$-$g"
    else
      lp -d CUPS_PDF -t "$titolo" gnu.ps >/dev/null
    fi
    f=$(attendi "$titolo") || { echo "coda cups-pdf: il file di $p non è arrivato"; exit 1; }
    t1=$(adesso)
    coda[$p]+="$(( (t1 - t0) / 1000 )) "
    rm -f "$f"
  done
done
echo "999 etichette sulla coda cups-pdf (CUPS_PDF) fino al file completo; mediana di $giri giri"
for p in "${in_coda[@]}"; do
  m=$(echo ${coda[$p]} | tr ' ' '\n' | mediana)
  riga "$p" "$(awk -v m="$m" 'BEGIN { printf "%.1f", m / 1000 }')" "" "" "" ""
done
