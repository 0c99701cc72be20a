#!/usr/bin/python3
"""Spreadsheets for the list tests, made by independent writers: openpyxl (.xlsx) and odfpy
(.ods), each beside the CSV of the same rows as the spreadsheet shows them; the same converted
by Gnumeric's ssconvert (gnumeric-*.xlsx, gnumeric-*.ods, and an .xls); damaged, oversized and
encrypted files; a sheet of more rows than a list may have. "fatti" is written last.

Usage: fogli_di_prova.py FOLDER
"""
import datetime
import os
import struct
import subprocess
import sys
import zipfile

import openpyxl
from odf.opendocument import OpenDocumentSpreadsheet
from odf.number import DateStyle, Day, Month, NumberStyle, Number, Text, TextStyle, TextContent, Year
from odf.style import Style
from odf.table import Table, TableCell, TableColumn, TableRow
from odf.text import P

cartella = sys.argv[1]
CALCEXT = "urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0"


def scrivi(nome, testo):
    with open(os.path.join(cartella, nome), "w", encoding="utf-8") as f:
        f.write(testo)


# The rows of the main sheet, each cell as (value, format or None); None is an empty cell.
# Row 5 is empty, row 7 hidden; column D is not a list's column.
INTESTAZIONE = ["codice", "descrizione", "varie", "prezzo", "copie"]
RIGHE = [
    [("ABC1", None), ("testo", None), (None, None), (1.5, None), (None, None)],
    [(12345678905, "0000000000000"), ("zeri davanti", None), (3.25, "0.00"), (2, None), (2, None)],
    [(8001234567890, None), (datetime.date(2024, 3, 1), "dd/mm/yyyy"), (7, "0.000"), (None, None), (None, None)],
    [(None, None)] * 5,
    [(42, "@"), ("data e ora", None), (datetime.datetime(2024, 12, 31, 13, 45), "dd/mm/yyyy hh:mm"), (None, None), (None, None)],
    [(4006381333931, "0000000000000"), ("nascosta", None), (-0.5, "0.00"), (None, None), (1, None)],
]
# What the CSV holds for them: the text each cell shows.
CSV = """codice;descrizione;varie;prezzo;copie
ABC1;testo;;1,5;
0012345678905;zeri davanti;3,25;2;2
8001234567890;01/03/2024;7,000;;

42;data e ora;31/12/2024 13:45;;
4006381333931;nascosta;-0,50;;1
"""
# A second sheet, read by name.
ALTRO = [["codice", "varie"], ["Z9", "secondo foglio"]]
# Formulas and error values: a formula's result, an error that refuses its row, a number
# format the reader does not know (said once, shown as General).
FORMULE_INTESTAZIONE = ["codice", "descrizione", "libero1"]


def xlsx():
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Codici"
    ws.append(INTESTAZIONE)
    for n, riga in enumerate(RIGHE, start=2):
        for c, (valore, formato) in enumerate(riga, start=1):
            if valore is None:
                continue
            cella = ws.cell(row=n, column=c, value=valore)
            if formato:
                cella.number_format = formato
    ws.row_dimensions[7].hidden = True
    ws.column_dimensions["B"].hidden = True
    altro = wb.create_sheet("Altro")
    for riga in ALTRO:
        altro.append(riga)
    wb.save(os.path.join(cartella, "codici.xlsx"))

    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Formule"
    ws.append(FORMULE_INTESTAZIONE)
    ws.append(['="X"&"Y"', "una formula", 1234.5])
    ws["C2"].number_format = "#,##0.00"
    ws.append(["B2", "#N/A", 10])
    ws["C3"].number_format = "#,##0.00"
    wb.save(os.path.join(cartella, "formule.xlsx"))


def ods():
    doc = OpenDocumentSpreadsheet()
    stili = {}

    def stile_numero(formato):
        if formato in stili:
            return stili[formato]
        nome = "N%d" % len(stili)
        if formato == "@":
            s = TextStyle(name=nome)
            s.addElement(TextContent())
        elif formato.startswith("dd/mm/yyyy"):
            s = DateStyle(name=nome)
            s.addElement(Day(style="long"))
            s.addElement(Text(text="/"))
            s.addElement(Month(style="long"))
            s.addElement(Text(text="/"))
            s.addElement(Year(style="long"))
            if "hh:mm" in formato:
                from odf.number import Hours, Minutes
                s.addElement(Text(text=" "))
                s.addElement(Hours(style="long"))
                s.addElement(Text(text=":"))
                s.addElement(Minutes(style="long"))
        elif formato == "#,##0.00":
            s = NumberStyle(name=nome)
            s.addElement(Number(decimalplaces="2", minintegerdigits="1", grouping="true"))
        else:
            interi, _, decimali = formato.partition(".")
            s = NumberStyle(name=nome)
            s.addElement(Number(decimalplaces=str(len(decimali)), minintegerdigits=str(len(interi))))
        doc.automaticstyles.addElement(s)
        cella = Style(name="ce" + nome, family="table-cell", datastylename=nome)
        doc.automaticstyles.addElement(cella)
        stili[formato] = "ce" + nome
        return stili[formato]

    def cella(valore, formato=None, formula=None, errore=None):
        argomenti = {}
        if formato:
            argomenti["stylename"] = stile_numero(formato)
        if formula:
            argomenti["formula"] = formula
        if errore:
            c = TableCell(valuetype="string", stringvalue="", **argomenti)
            c.setAttrNS(CALCEXT, "value-type", "error")
            c.addElement(P(text=errore))
            return c
        if valore is None:
            return TableCell()
        if isinstance(valore, str):
            c = TableCell(valuetype="string", **argomenti)
            testo = valore
        elif isinstance(valore, datetime.datetime):
            c = TableCell(valuetype="date", datevalue=valore.strftime("%Y-%m-%dT%H:%M:%S"), **argomenti)
            testo = valore.strftime("%d/%m/%Y %H:%M")
        elif isinstance(valore, datetime.date):
            c = TableCell(valuetype="date", datevalue=valore.isoformat(), **argomenti)
            testo = valore.strftime("%d/%m/%Y")
        else:
            c = TableCell(valuetype="float", value=str(valore), **argomenti)
            testo = str(valore)
        c.addElement(P(text=testo))
        return c

    def riga(tabella, celle, **argomenti):
        r = TableRow(**argomenti)
        for c in celle:
            r.addElement(c)
        tabella.addElement(r)

    t = Table(name="Codici")
    t.addElement(TableColumn(numbercolumnsrepeated="5"))
    riga(t, [cella(n) for n in INTESTAZIONE])
    for n, celle in enumerate(RIGHE, start=2):
        # An empty row written as LibreOffice writes the rows below the data: repeated.
        if all(v is None for v, _ in celle):
            riga(t, [TableCell(numbercolumnsrepeated="5")])
            continue
        riga(t, [cella(v, f) for v, f in celle], **({"visibility": "collapse"} if n == 7 else {}))
    riga(t, [TableCell(numbercolumnsrepeated="5")], numberrowsrepeated="1048570")
    doc.spreadsheet.addElement(t)
    altro = Table(name="Altro")
    for r in ALTRO:
        riga(altro, [cella(v) for v in r])
    doc.spreadsheet.addElement(altro)
    doc.save(os.path.join(cartella, "codici.ods"))

    doc = OpenDocumentSpreadsheet()
    stili.clear()
    t = Table(name="Formule")
    riga(t, [cella(n) for n in FORMULE_INTESTAZIONE])
    f = TableCell(valuetype="string", stringvalue="XY", formula='of:="X"&"Y"')
    f.addElement(P(text="XY"))
    riga(t, [f, cella("una formula"), cella(1234.5, "#,##0.00")])
    riga(t, [cella("B2"), cella(None, formula="of:=NA()", errore="#N/A"), cella(10, "#,##0.00")])
    doc.spreadsheet.addElement(t)
    doc.save(os.path.join(cartella, "formule.ods"))


def composto(nome, flussi):
    """A compound file (OLE2) holding the named streams, each of whole 512-byte sectors of at
    least 4096 bytes, so that no mini stream is needed: the container of an .xls or of an
    encrypted Office document."""
    settore = 512
    dati, inizi = b"", []
    for _, contenuto in flussi:
        contenuto = contenuto.ljust(max(4096, len(contenuto)), b"\0")
        contenuto = contenuto.ljust(-(-len(contenuto) // settore) * settore, b"\0")
        inizi.append((len(dati) // settore, len(contenuto)))
        dati += contenuto
    n_dati = len(dati) // settore
    fat_settore, dir_settore = n_dati, n_dati + 1
    fat = []
    for inizio, lunghezza in inizi:
        n = lunghezza // settore
        fat += [inizio + k + 1 for k in range(n - 1)] + [0xFFFFFFFE]
    fat += [0xFFFFFFFD, 0xFFFFFFFE]
    fat += [0xFFFFFFFF] * (128 - len(fat))

    def voce(nome_voce, tipo, inizio, lunghezza, figlio=0xFFFFFFFF, destra=0xFFFFFFFF):
        n = (nome_voce + "\0").encode("utf-16-le")
        return (n.ljust(64, b"\0") + struct.pack("<HBB", len(n), tipo, 1) +
                struct.pack("<III", 0xFFFFFFFF, destra, figlio) + b"\0" * 16 + b"\0" * 4 +
                b"\0" * 16 + struct.pack("<IIi", inizio, lunghezza, 0))

    voci = voce("Root Entry", 5, 0xFFFFFFFE, 0, figlio=1)
    for k, ((nome_flusso, _), (inizio, lunghezza)) in enumerate(zip(flussi, inizi), start=1):
        voci += voce(nome_flusso, 2, inizio, lunghezza,
                     destra=k + 1 if k < len(flussi) else 0xFFFFFFFF)
    voci = voci.ljust(settore, b"\0")
    intestazione = (b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + b"\0" * 16 +
                    struct.pack("<HHHH", 0x3E, 3, 0xFFFE, 9) + struct.pack("<H", 6) + b"\0" * 6 +
                    struct.pack("<IIIIIIIII", 0, 1, dir_settore, 0, 4096, 0xFFFFFFFE, 0,
                                0xFFFFFFFE, 0) +
                    struct.pack("<I", fat_settore) + struct.pack("<I", 0xFFFFFFFF) * 108)
    with open(os.path.join(cartella, nome), "wb") as f:
        f.write(intestazione + dati + struct.pack("<128I", *fat) + voci)


def guasti():
    """A damaged archive (its sheet's bytes changed) and two oversized ones: one that declares
    more than 256 MB, one that declares little and unpacks to more."""
    with open(os.path.join(cartella, "codici.xlsx"), "rb") as f:
        buono = f.read()
    with zipfile.ZipFile(os.path.join(cartella, "codici.xlsx")) as z:
        foglio = z.getinfo("xl/worksheets/sheet1.xml")
    inizio = foglio.header_offset + 30 + len(foglio.filename.encode()) + len(foglio.extra)
    guasto = bytearray(buono)
    for k in range(inizio + 10, inizio + 40):
        guasto[k] ^= 0x5A
    with open(os.path.join(cartella, "guasto.xlsx"), "wb") as f:
        f.write(guasto)
    with open(os.path.join(cartella, "troncato.xlsx"), "wb") as f:
        f.write(buono[: len(buono) // 2])

    def con_dimensione(origine, nome, dichiarati):
        """The archive with the sheet's part declaring dichiarati bytes unpacked."""
        with open(os.path.join(cartella, origine), "rb") as f:
            dati = bytearray(f.read())
        with zipfile.ZipFile(os.path.join(cartella, origine)) as z:
            parte = z.getinfo("xl/worksheets/sheet1.xml")
        struct.pack_into("<I", dati, parte.header_offset + 22, dichiarati)
        k = dati.find(b"PK\x01\x02")
        while k >= 0:
            lunghezza = struct.unpack_from("<H", dati, k + 28)[0]
            if dati[k + 46:k + 46 + lunghezza] == b"xl/worksheets/sheet1.xml":
                struct.pack_into("<I", dati, k + 24, dichiarati)
            k = dati.find(b"PK\x01\x02", k + 4)
        with open(os.path.join(cartella, nome), "wb") as f:
            f.write(dati)

    con_dimensione("codici.xlsx", "dichiarato_grande.xlsx", 300 << 20)
    # A sheet of 300 MB of spaces (a few hundred kB compressed) that declares 4 kB.
    bomba = os.path.join(cartella, "bomba.xlsx")
    with zipfile.ZipFile(os.path.join(cartella, "codici.xlsx")) as z, \
            zipfile.ZipFile(bomba, "w", zipfile.ZIP_DEFLATED) as fuori:
        for voce in z.infolist():
            if voce.filename != "xl/worksheets/sheet1.xml":
                fuori.writestr(voce, z.read(voce.filename))
                continue
            with fuori.open("xl/worksheets/sheet1.xml", "w") as parte:
                blocco = b" " * (1 << 20)
                for _ in range(300):
                    parte.write(blocco)
    con_dimensione("bomba.xlsx", "mentito.xlsx", 4096)
    os.remove(bomba)


def ean13():
    """EAN-13 codes as numbers formatted 0000000000000, as a stock sheet holds them: the zeros
    in front exist only in the format."""
    codici = []
    for corpo in ("001234567890", "000000012345", "040063813339", "080012345678"):
        somma = sum(int(c) * (3 if k % 2 else 1) for k, c in enumerate(corpo))
        codici.append(corpo + str((10 - somma % 10) % 10))
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.append(["codice", "descrizione"])
    for c in codici:
        ws.append([int(c), "articolo " + c])
        ws.cell(row=ws.max_row, column=1).number_format = "0000000000000"
    wb.save(os.path.join(cartella, "ean13.xlsx"))
    scrivi("ean13.csv", "codice;descrizione\n" + "".join("%s;articolo %s\n" % (c, c) for c in codici))


xlsx()
ods()
ean13()
scrivi("codici.csv", CSV)
scrivi("altro.csv", "codice;varie\nZ9;secondo foglio\n")
composto("cifrato.xlsx", [("EncryptionInfo", b"\x04\x00\x04\x00\x40\x00\x00\x00"),
                          ("EncryptedPackage", os.urandom(8192))])
# An ODF document whose manifest says its content is encrypted, as LibreOffice writes it.
with zipfile.ZipFile(os.path.join(cartella, "codici.ods")) as z, \
        zipfile.ZipFile(os.path.join(cartella, "cifrato.ods"), "w") as fuori:
    for voce in z.infolist():
        dati = z.read(voce.filename)
        if voce.filename == "META-INF/manifest.xml":
            dati = dati.replace(b'manifest:full-path="content.xml"',
                                b'manifest:full-path="content.xml" manifest:size="1"><manifest:encryption-data '
                                b'manifest:checksum-type="SHA1/1K" manifest:checksum="x"/></manifest:file-entry><manifest:file-entry '
                                b'manifest:media-type="" manifest:full-path="x"')
        fuori.writestr(voce, dati)
guasti()


def converti(da, a, tipo=None):
    comando = ["ssconvert"] + (["-T", tipo] if tipo else []) + [da, a]
    subprocess.run(comando, cwd=cartella, check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, env=dict(os.environ, GSETTINGS_BACKEND="memory"))


for nome in ("codici", "formule"):
    converti(nome + ".xlsx", "gnumeric-" + nome + ".xlsx")
    converti(nome + ".xlsx", "gnumeric-" + nome + ".ods")
    converti(nome + ".ods", "gnumeric-da-ods-" + nome + ".xlsx")
converti("codici.xlsx", "codici.xls", "Gnumeric_Excel:excel_biff8")
converti("ean13.xlsx", "ean13.ods")

# One row more than a list may have: an .ods row repeated (a few bytes), an .xlsx written out.
doc = OpenDocumentSpreadsheet()
t = Table(name="Tante")
r = TableRow()
c = TableCell(valuetype="string")
c.addElement(P(text="codice"))
r.addElement(c)
t.addElement(r)
r = TableRow(numberrowsrepeated="100001")
c = TableCell(valuetype="string")
c.addElement(P(text="A1"))
r.addElement(c)
t.addElement(r)
doc.spreadsheet.addElement(t)
doc.save(os.path.join(cartella, "troppe.ods"))
wb = openpyxl.Workbook(write_only=True)
ws = wb.create_sheet("Tante")
ws.append(["codice"])
for n in range(100001):
    ws.append(["A%d" % n])
wb.save(os.path.join(cartella, "troppe.xlsx"))

scrivi("fatti", "")
