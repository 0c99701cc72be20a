#pragma once

#include "ambiente.h"
#include "avanzamento.h"
#include "impostazioni.h"
#include "modulo_insufficiente.h"

#include <vector>

// How a press of "O&K Procedi" ended.
enum class esito_lavoro {
    completato,           // the labels went to the printer or the preview
    errore_codice,        // the encoder refused the code; its message was shown
    cifra_rifiutata,      // a wrong check digit, and the user chose not to go on
    dimensioni_rifiutate, // the bars are larger than a label and the user chose not to go on
    stampante_assente,    // the printer could not take the document; its message was shown
    annullato,            // stopped through its progress: nothing printed, no preview shown
};

// The label job: encodes the code, prepares the printer or the preview picture, draws every
// label and ends the document or shows the preview. It may shorten impostazioni.des when the
// description is wider than a label; it touches nothing else of the settings.
// With elenco, a list job: its codes and texts, checked beforehand by the list's own checks,
// take the place of the code field's and of the copies (its preview shows the first sheet).
// avanzamento, when given, hears of every label and may stop the job.
esito_lavoro ok_Click(impostazioni_etichette& impostazioni, ambiente_lavoro& ambiente,
                      const std::vector<voce_elenco>* elenco = nullptr,
                      avanzamento_lavoro* avanzamento = nullptr);

// Before a document goes to a printer: true when it can take one; otherwise "Stampante non
// disponibile" with the reason is shown.
bool stampante_disponibile(ambiente_lavoro& ambiente);
// After the document was handed over: true when it was taken (a stopped queue that holds it is
// said, "Stampante ferma: il lavoro resta in coda"); otherwise "Stampante non disponibile" with
// the reason is shown.
bool documento_consegnato(ambiente_lavoro& ambiente);

// The module on whole dots of a device of that resolution: how many dots, and the width in
// mm that makes (at least one dot); and the text that shows it ("modulo effettivo 0,169 mm =
// 2 punti a 300 dpi").
struct modulo_sui_punti {
    int punti = 1;
    double mm = 0;
};
// With the coding type, the text also says a module rounded down to one dot, and one below
// what the type's scanners are made for (modulo_insufficiente).
modulo_sui_punti modulo_effettivo(double modulo_mm, double dpi);
QString testo_modulo_effettivo(double modulo_mm, double dpi,
                               const riga_tipo_codifica* tipo = nullptr);

// The check digit a code of that type should end with, or -1 when the type carries none typed
// by the user ("EAN8", "EAN13", "32"). The code is the one the encoder accepted.
int cifra_controllo_attesa(QStringView tipo, QStringView codice);

// Starts a new page on the printer when the current one is not empty; closes the document.
void nuova_pagina(oggetto_grafico& o);
void chiudi_stampa(oggetto_grafico& o);
