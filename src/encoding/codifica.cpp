#include "codifica.h"

#include "codice_128.h"
#include "codice_39.h"
#include "due_di_cinque.h"
#include "ean_upc.h"

#include "common/testo.h"

QString codifica_barre(QStringView tipo, QStringView codice) {
    const QString t = maiuscole(tipo);
    // Code 128 set B keeps the case of what was typed; every other type reads it upper-cased.
    if (t == u"128B") return codifica_128b(codice);
    const QString c = maiuscole(codice);
    if (t == u"2/5BARRE") return codifica_2_5(c, variante_2_5::barre);
    if (t == u"2/5IND") return codifica_2_5(c, variante_2_5::industrial);
    if (t == u"2/5INT") return codifica_2_5_interleaved(c);
    if (t == u"39") return codifica_39(c);
    if (t == u"32") return codifica_32(c);
    if (t == u"EAN8") return codifica_ean8(c);
    if (t == u"EAN13") return codifica_ean13(c);
    if (t == u"UPC/A") return codifica_upca(c);
    return {};
}
