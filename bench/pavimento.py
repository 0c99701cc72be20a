#!/usr/bin/env python3
"""The rectangle floor of a ktp0strv PDF: the same pages drawn the plainest way a PDF can hold
them, to measure the writer's bytes against.

Every filled box the pages show (drawn straight, in forms, or as glyphs of the bars' Type 3
fonts) becomes one rectangle in the page's pixels (a row of bars from its start, "q 1 0 0 1 X
Y cm", then each bar "x 0 w h re f", then "Q"); every text stays as it is, with its
font subset and its marked spans; object streams and deflate (qpdf's own) as the writer has
them. Nothing else: no forms, no shared content, no Type 3 fonts.

    bench/pavimento.py IN.pdf OUT.pdf        (needs qpdf 11)

It reads the operators ktp0strv writes (q Q cm re f g rg Do BT ET Tf Tm TJ Tj BDC BMC EMC);
another operator is an error, so that a floor never silently leaves something out.
"""
import base64
import json
import re
import subprocess
import sys

TOKEN = re.compile(
    rb"\s*(?:(%[^\r\n]*)|(\()|(<<|>>)|(<[0-9A-Fa-f\s]*>)|(\[|\])|(/[^\s()<>\[\]{}/%]*)"
    rb"|([+-]?(?:\d+\.?\d*|\.\d+))|([A-Za-z'\"*]+))")


def literal(b, i):
    """The literal string starting after its "(" at i: its bytes and where it ends."""
    depth, out = 1, bytearray()
    while True:
        c = b[i]
        i += 1
        if c == 0x5C:  # backslash
            d = b[i]
            i += 1
            if 0x30 <= d <= 0x37:
                v = d - 0x30
                for _ in range(2):
                    if 0x30 <= b[i] <= 0x37:
                        v = v * 8 + b[i] - 0x30
                        i += 1
                out.append(v & 0xFF)
            else:
                out.append({0x6E: 10, 0x72: 13, 0x74: 9, 0x62: 8, 0x66: 12}.get(d, d))
            continue
        if c == 0x28:
            depth += 1
        elif c == 0x29:
            depth -= 1
            if depth == 0:
                return bytes(out), i
        out.append(c)


def operazioni(b):
    """The content's operators with their operands, and the bytes each one spans."""
    i, operandi, pila, inizio = 0, [], [], None
    while True:
        m = TOKEN.match(b, i)
        if not m or m.end() == i:
            if b[i:].strip() == b"":
                return
            raise ValueError("contenuto illeggibile a %d: %r" % (i, b[i:i + 20]))
        if inizio is None:
            inizio = m.start() + len(m.group(0)) - len(m.group(0).lstrip())
        i = m.end()
        commento, aperta, diz, esa, par, nome, numero, op = m.groups()
        if commento:
            continue
        if diz == b"<<" or par == b"[":
            pila.append(operandi)
            operandi = []
            continue
        if diz == b">>" or par == b"]":
            v = ("a", operandi)
            operandi = pila.pop()
        elif aperta:
            s, i = literal(b, i)
            v = ("s", s)
        elif esa:
            h = re.sub(rb"\s", b"", esa[1:-1])
            v = ("s", bytes.fromhex((h + b"0" * (len(h) % 2)).decode()))
        elif nome:
            v = ("n", nome[1:].decode())
        elif numero:
            v = float(numero)
        else:
            if pila:
                raise ValueError("operatore dentro un array")
            yield op.decode(), operandi, b[inizio:i]
            operandi, inizio = [], None
            continue
        operandi.append(v)


def mul(a, b):
    return [a[0] * b[0] + a[1] * b[2], a[0] * b[1] + a[1] * b[3], a[2] * b[0] + a[3] * b[2],
            a[2] * b[1] + a[3] * b[3], a[4] * b[0] + a[5] * b[2] + b[4],
            a[4] * b[1] + a[5] * b[3] + b[5]]


class Pavimento:
    def __init__(self, j):
        self.j = j
        self.o = j["qpdf"][1]

    def ogg(self, rif):
        return self.o["obj:" + rif]

    def valore(self, v):
        return self.ogg(v)["value"] if isinstance(v, str) and v.endswith(" R") else v

    def dati(self, rif):
        return base64.b64decode(self.ogg(rif)["stream"]["data"])

    def disegna(self, contenuto, risorse, ctm, base, uscita, fonti):
        """Walks a content stream; writes boxes and texts into uscita in the page's pixels
        (base: the page's own transformation, which the floor keeps)."""
        risorse = self.valore(risorse) or {}
        font_ris = self.valore(risorse.get("/Font", {})) or {}
        xobj = self.valore(risorse.get("/XObject", {})) or {}
        pila, colore = [], None
        testo = None  # the text object being kept: its bytes and its fonts
        tm, font3, corpo = None, None, 1
        inv = [1 / base[0], 0, 0, 1 / base[3], -base[4] / base[0], -base[5] / base[3]]
        for op, a, pezzo in operazioni(contenuto):
            pix = mul(ctm, inv)  # the current transformation in page pixels
            if testo is not None and op not in ("ET",):
                testo["ops"].append((op, a, pezzo))
                continue
            if op == "q":
                pila.append((ctm, colore))
            elif op == "Q":
                ctm, colore = pila.pop()
            elif op == "cm":
                ctm = mul(a, ctm)
            elif op in ("g", "rg"):
                colore = pezzo.strip()
                uscita.append(("colore", colore))
            elif op == "re":
                pendente = a
            elif op == "f":
                x, y, w, h = pendente
                if pix[1] or pix[2] or pix[0] != 1 or pix[3] != 1:
                    raise ValueError("riquadro in una trasformazione non di sole traslazioni")
                uscita.append(("re", x + pix[4], y + pix[5], w, h))
            elif op == "Do":
                forma = xobj["/" + a[0][1]]
                d = self.ogg(forma)["stream"]["dict"]
                m = d.get("/Matrix", [1, 0, 0, 1, 0, 0])
                self.disegna(self.dati(forma), d.get("/Resources", {}), mul(m, ctm), base,
                             uscita, fonti)
                uscita.append(("colore", None))  # the form's colour does not outlive it
            elif op in ("BDC", "BMC", "EMC"):
                uscita.append(("marca", pezzo))
            elif op == "BT":
                testo = {"ops": []}
            elif op == "ET":
                self.testo(testo, pix, uscita, fonti, font_ris)
                testo = None
            else:
                raise ValueError("operatore non previsto: " + op)

    def testo(self, t, pix, uscita, fonti, font_ris):
        """A text object: kept as it is (moved by the translation), or its Type 3 bars as
        boxes."""
        font = None
        for op, a, _ in t["ops"]:
            if op == "Tf":
                font = self.valore(font_ris["/" + a[0][1]])
        if font and font.get("/Subtype") == "/Type3":
            self.barre(t["ops"], font_ris, pix, uscita)
            return
        righe = [b"BT"]
        for op, a, pezzo in t["ops"]:
            if op == "Tm":
                if pix[1] or pix[2] or pix[0] != 1 or pix[3] != 1:
                    raise ValueError("testo in una trasformazione non di sole traslazioni")
                v = a[:4] + [a[4] + pix[4], a[5] + pix[5]]
                pezzo = (" ".join(numero(x) for x in v) + " Tm").encode()
            if op == "Tf":
                fonti["/" + a[0][1]] = font_ris["/" + a[0][1]]
            righe.append(pezzo.strip())
        righe.append(b"ET")
        uscita.append(("testo", b" ".join(righe)))

    def barre(self, ops, font_ris, pix, uscita):
        tm, font = None, None
        for op, a, _ in ops:
            if op == "Tm":
                tm = a
            elif op == "Tf":
                font = self.valore(font_ris["/" + a[0][1]])
                larghezze = font["/Widths"]
                primo = font["/FirstChar"]
                nomi = {}
                diff = font["/Encoding"]["/Differences"]
                codice = 0
                for v in diff:
                    if isinstance(v, (int, float)):
                        codice = int(v)
                    else:
                        nomi[codice] = v
                        codice += 1
            elif op in ("Tj", "TJ"):
                stringhe = [a[0][1]] if op == "Tj" else [v[1] for v in a[0][1] if isinstance(v, tuple)]
                x = 0
                for s in stringhe:
                    for c in s:
                        proc = self.dati(font["/CharProcs"][nomi[c]])
                        v = proc.split()
                        # "wx 0 d0 0 0 w 1 re f": the bar, one unit high
                        w = float(v[5])
                        uscita.append(("re", tm[4] + x + pix[4], tm[5] + pix[5], w, tm[3]))
                        x += larghezze[c - primo]
                    tm = tm[:4] + [tm[4] + x, tm[5]]
                    x = 0


def in_righe(uscita):
    """Boxes one after another on one row, of one height, as one path: a symbol's bars, each
    from the row's start."""
    fuori = []
    for voce in uscita:
        if voce[0] == "re":
            _, x, y, w, h = voce
            if fuori and fuori[-1][0] == "riga" and fuori[-1][2] == y and fuori[-1][3] == h:
                fuori[-1][4].append((x, w))
            else:
                fuori.append(["riga", x, y, h, [(x, w)]])
        else:
            fuori.append(voce)
    return fuori


def numero(v):
    v = round(v, 4)
    return str(int(v)) if v == int(v) else ("%.4f" % v).rstrip("0")


def principale(ingresso, uscita_pdf):
    j = json.loads(subprocess.run(["qpdf", "--json-output", "--decode-level=generalized",
                                   ingresso, "-"], check=True, capture_output=True).stdout)
    p = Pavimento(j)
    o = p.o
    pagine = p.valore(p.valore(o["obj:1 0 R"]["value"]["/Pages"])["/Kids"])
    prossimo = j["qpdf"][0]["maxobjectid"] + 1
    for rif in pagine:
        pagina = o["obj:" + rif]["value"]
        contenuto = p.dati(pagina["/Contents"])
        prima = next(operazioni(contenuto))
        if prima[0] != "cm":
            raise ValueError("la pagina non comincia con la sua trasformazione")
        base = prima[1]
        resto = contenuto[len(prima[2]):]
        uscita, fonti = [], {}
        p.disegna(resto, pagina["/Resources"], base, base, uscita, fonti)
        righe, colore = [prima[2].strip()], None
        uscita = in_righe(uscita)
        for voce in uscita:
            if voce[0] == "colore":
                colore = voce[1] if voce[1] is not None else colore
                continue
            if voce[0] == "riga":
                if colore != getattr(principale, "scritto", None):
                    righe.append(colore)
                    principale.scritto = colore
                x0, y, h, barre = voce[1:]
                righe.append(("q 1 0 0 1 %s %s cm" % (numero(x0), numero(y))).encode())
                for x, w in barre:
                    righe.append(("%s 0 %s %s re f" % (numero(x - x0), numero(w), numero(h))).encode())
                righe.append(b"Q")
            elif voce[0] == "testo":
                if colore != getattr(principale, "scritto", None):
                    righe.append(colore)
                    principale.scritto = colore
                righe.append(voce[1])
            else:
                righe.append(voce[1].strip())
        principale.scritto = None
        nuovo = "%d 0 R" % prossimo
        prossimo += 1
        o["obj:" + nuovo] = {"stream": {"dict": {}, "data": base64.b64encode(
            b"\n".join(righe) + b"\n").decode()}}
        pagina["/Contents"] = nuovo
        pagina["/Resources"] = {"/Font": fonti} if fonti else {}
    j["qpdf"][0]["maxobjectid"] = prossimo
    semplice = uscita_pdf + ".json"
    with open(semplice, "w") as f:
        json.dump(j, f)
    subprocess.run(["qpdf", "--json-input", semplice, "--object-streams=generate",
                    "--compress-streams=y", "--recompress-flate", uscita_pdf], check=True)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    principale(sys.argv[1], sys.argv[2])
