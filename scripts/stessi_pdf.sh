#!/usr/bin/env bash
# Whether two builds of ktp0strv write the same bytes: runs one table of jobs (every coding
# type, texts and fonts, lists, series, templates, job files, resolutions, the calibration page,
# PNG pictures) with each executable and compares every file written. For a change that should
# leave the output as it was (moving code about): build the commit before it, then
#   scripts/stessi_pdf.sh PRIMA/app/ktp0strv build/app/ktp0strv
# Exit 0 when every file is the same, 1 naming those that differ, 2 on a job that failed with
# the one build and not the other.
set -euo pipefail
[ $# -eq 2 ] || { echo "uso: $0 KTP0STRV_PRIMA KTP0STRV_DOPO" >&2; exit 2; }
prima=$(readlink -f "$1")
dopo=$(readlink -f "$2")
lavoro=$(mktemp -d)
trap 'rm -rf "$lavoro"' EXIT
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
export XDG_RUNTIME_DIR="$lavoro/run" HOME="$lavoro/casa" XDG_CONFIG_HOME="$lavoro/casa/.config"
mkdir -p "$XDG_RUNTIME_DIR" "$HOME" && chmod 700 "$XDG_RUNTIME_DIR"

# The inputs the jobs read.
dati="$lavoro/dati"
mkdir -p "$dati"
printf 'codice,descrizione,varie,libero1,libero2,libero3,copie\nA001,Vite M3,scaffale 1,x,y,z,2\nA002,Dado M3,,,,,1\nA003,"Rondella, piana",fondo,,,,3\n' >"$dati/elenco.csv"
printf 'codice\tdescrizione\tcopie\n4006381333931\tMatita\t2\n5012345678900\tGomma\t1\n' >"$dati/elenco.tsv"
if python3 -c 'import openpyxl' 2>/dev/null; then
  python3 - "$dati/elenco.xlsx" <<'EOF'
import sys, openpyxl
w = openpyxl.Workbook(); s = w.active
for r in (("codice", "descrizione", "copie"), ("X-1", "Primo", 2), ("X-2", "Secondo", 1)):
    s.append(r)
w.save(sys.argv[1])
EOF
fi

# One job a line: its name, then its arguments (the output file is added: --pdf or --png NAME).
lavori=$(cat <<'EOF'
predefinito	--codice ABC123
tipo-2/5BARRE	--tipo 2/5BARRE --codice 123456
tipo-2/5IND	--tipo 2/5IND --codice 123456
tipo-2/5INT	--tipo 2/5INT --codice 12345678
tipo-39	--tipo 39 --codice ABC-123 --senza-angoli
tipo-32	--tipo 32 --codice 123456788
tipo-EAN8	--tipo EAN8 --codice 96385074
tipo-EAN13	--tipo EAN13 --codice 4006381333931
tipo-UPC/A	--tipo UPC/A --codice 03600029145
tipo-128B	--tipo 128B --codice "Abc 123/xyz" --codice-sotto
tipo-DM	--tipo DM --codice "Data Matrix 123" --modulo 0.5
tipo-DM-24x24	--tipo DM --codice DM24 --dimensione-dm 24x24 --modulo 0.4
tipo-GS1DM	--tipo GS1DM --codice "(01)04006381333931(10)ABC" --modulo 0.5
tipo-QR	--tipo QR --codice "https://example.org/ÀÈ€" --modulo 0.5 --livello-qr H --procedi
tipo-GS1128	--tipo GS1128 --codice "(01)04006381333931(17)270101(10)LOTTO1" --modulo 0.3 --larghezza-etichetta 100 --colonne 1
testi	--codice T1 --descrizione "Descrizione àèìòù" --font-descrizione 1.5 --varie "In fondo" --font-varie 0.8 --libero1 Uno --libero2 Due --font-libero2 2 --libero3 "Tre €" --senza-didascalia --procedi
font	--codice F1 --descrizione "DejaVu" --font "DejaVu Sans" --dimensione-font 12 --senza-codice-in-chiaro
foglio	--codice G1 --righe 3 --colonne 4 --altezza-etichetta 30 --larghezza-etichetta 45 --margine-alto 5 --margine-sinistro 4 --distanza-verticale 3 --distanza-orizzontale 2 --copie 30 --prima-etichetta 5
punti-300	--codice P300 --modulo-sui-punti --dpi 300
punti-203	--codice P203 --tipo QR --modulo 0.25 --modulo-sui-punti --dpi 203
ruota	--codice R1 --ruota --larghezza-etichetta 30 --altezza-etichetta 60 --righe 2 --colonne 3
pagina	--codice L1 --pagina Letter --correzione-x 1.5 --correzione-y -2 --scala-x 99 --scala-y 101
modello	--codice M1 --modello "Avery L7160"
elenco-csv	--elenco @DATI@/elenco.csv
elenco-tsv	--elenco @DATI@/elenco.tsv --tipo EAN13 --procedi
elenco-xlsx	--elenco @DATI@/elenco.xlsx
serie	--serie "S{0001-0025}" --copie 1
serie-ean	--serie "400638133{390-399}?" --tipo EAN13
lavoro	--lavoro @DATI@/lavoro.ktp --copie 7
prova	--pagina-di-prova
EOF
)

esegui() { # esegui BINARY FOLDER
  local k=$1 out=$2 nome argomenti uscita
  mkdir -p "$out"
  (cd "$dati" && "$k" --codice J1 --tipo 128B --descrizione "Dal file" --salva-lavoro lavoro.ktp >/dev/null 2>&1) || true
  while IFS=$'\t' read -r nome argomenti; do
    [ -n "$nome" ] || continue
    [[ "$nome" == elenco-xlsx && ! -f "$dati/elenco.xlsx" ]] && continue
    argomenti=${argomenti//@DATI@/$dati}
    local file=${nome//\//_}
    for formato in pdf png; do
      [[ "$formato" == png && "$nome" != predefinito && "$nome" != tipo-QR && "$nome" != testi ]] && continue
      uscita=0
      eval "set -- $argomenti"
      "$k" "$@" --"$formato" "$out/$file.$formato" >"$out/$file.$formato.log" 2>&1 || uscita=$?
      echo "$uscita" >"$out/$file.$formato.esito"
    done
  done <<<"$lavori"
}
esegui "$prima" "$lavoro/prima"
esegui "$dopo" "$lavoro/dopo"

diversi=0 falliti=0 uguali=0
for esito in "$lavoro/prima"/*.esito; do
  base=$(basename "$esito" .esito)
  a=$(cat "$esito") b=$(cat "$lavoro/dopo/$base.esito")
  if [ "$a" != "$b" ]; then
    echo "DIVERSO ESITO $base: prima $a, dopo $b"; sed 's/^/  dopo: /' "$lavoro/dopo/$base.log" | head -5
    falliti=$((falliti + 1)); continue
  fi
  if [ "$a" != 0 ]; then
    echo "fallito con entrambi: $base (esito $a)"; sed 's/^/  /' "$lavoro/prima/$base.log" | head -3
    falliti=$((falliti + 1)); continue
  fi
  if cmp -s "$lavoro/prima/$base" "$lavoro/dopo/$base"; then
    uguali=$((uguali + 1))
  else
    echo "DIVERSO $base ($(stat -c %s "$lavoro/prima/$base") B prima, $(stat -c %s "$lavoro/dopo/$base") B dopo)"
    diversi=$((diversi + 1))
  fi
done
echo "stessi_pdf: $uguali file uguali, $diversi diversi, $falliti lavori falliti"
[ "$falliti" = 0 ] || exit 2
[ "$diversi" = 0 ]
