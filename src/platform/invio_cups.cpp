#include "invio_cups.h"
#include "seguito_cups.h"

#include <cups/cups.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <memory>
#include <vector>

#include <pthread.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

struct chiudi_http {
    void operator()(http_t* h) const { httpClose(h); }
};
using connessione = std::unique_ptr<http_t, chiudi_http>;

struct libera_destinazione {
    void operator()(cups_dest_t* d) const { cupsFreeDests(1, d); }
};
using destinazione = std::unique_ptr<cups_dest_t, libera_destinazione>;

struct libera_ipp {
    void operator()(ipp_t* i) const { ippDelete(i); }
};
using messaggio_ipp = std::unique_ptr<ipp_t, libera_ipp>;

class opzioni_lavoro {
  public:
    opzioni_lavoro() = default;
    opzioni_lavoro(const opzioni_lavoro&) = delete;
    opzioni_lavoro& operator=(const opzioni_lavoro&) = delete;
    ~opzioni_lavoro() { cupsFreeOptions(numero, elenco); }

    void aggiungi(const char* nome, const QByteArray& valore) {
        numero = cupsAddOption(nome, valore.constData(), numero, &elenco);
    }
    int quante() const { return numero; }
    cups_option_t* dati() const { return elenco; }

  private:
    int numero = 0;
    cups_option_t* elenco = nullptr;
};

// A scheduler that closes the connection while the document is being written must not kill the
// program with SIGPIPE: the signal is held back in this thread while we talk to CUPS, and one
// raised by our writes is discarded.
class senza_sigpipe {
  public:
    senza_sigpipe() {
        sigemptyset(&solo_sigpipe);
        sigaddset(&solo_sigpipe, SIGPIPE);
        sigset_t pendenti;
        sigemptyset(&pendenti);
        sigpending(&pendenti);
        gia_pendente = sigismember(&pendenti, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &solo_sigpipe, &maschera_prima);
    }
    senza_sigpipe(const senza_sigpipe&) = delete;
    senza_sigpipe& operator=(const senza_sigpipe&) = delete;
    ~senza_sigpipe() {
        if (!gia_pendente) {
            const timespec subito{0, 0};
            while (sigtimedwait(&solo_sigpipe, nullptr, &subito) == SIGPIPE) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &maschera_prima, nullptr);
    }

  private:
    sigset_t solo_sigpipe;
    sigset_t maschera_prima;
    bool gia_pendente = false;
};

// The scheduler's own words for its last answer.
QString ultimo_errore() {
    const char* testo = cupsLastErrorString();
    if (testo && *testo) return errore_cups_in_italiano(QString::fromUtf8(testo));
    return errore_cups_in_italiano(QString::fromUtf8(ippErrorString(cupsLastError())));
}

// Why a local socket does not answer: libcups' own reason after a failed connect names a host
// ("Host is down") and errno is gone by then, so ask the socket once more.
QString perche_la_presa_tace(const char* percorso) {
    sockaddr_un indirizzo{};
    indirizzo.sun_family = AF_UNIX;
    if (std::strlen(percorso) >= sizeof indirizzo.sun_path) return {};
    std::strcpy(indirizzo.sun_path, percorso);
    const int presa = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (presa < 0) return {};
    const int esito =
        connect(presa, reinterpret_cast<const sockaddr*>(&indirizzo), sizeof indirizzo);
    const int errore = errno;
    close(presa);
    if (esito == 0) return {};
    switch (errore) {
    case ENOENT:
        return QStringLiteral("la presa non c'è");
    case ECONNREFUSED:
        return QStringLiteral("nessuno risponde sulla presa");
    case EACCES:
        return QStringLiteral("permesso negato");
    default:
        return QString::fromLocal8Bit(std::strerror(errore));
    }
}

// A connection of our own to the scheduler libcups names, so CUPS_SERVER is honoured and the
// connection's state is not shared with anyone else in the process.
connessione connetti(QString& motivo, int attesa_ms = 30000) {
    const char* server = cupsServer();
    connessione http(httpConnect2(server, ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                  attesa_ms, nullptr));
    if (!http) {
        QString perche = server[0] == '/' ? perche_la_presa_tace(server) : QString();
        if (perche.isEmpty()) perche = ultimo_errore();
        motivo = testo_sistema_irraggiungibile(QString::fromLocal8Bit(server), perche);
    }
    return http;
}

destinazione trova(http_t* http, const QString& coda) {
    const QByteArray nome = coda.toUtf8();
    return destinazione(
        cupsGetNamedDest(http, coda.isEmpty() ? nullptr : nome.constData(), nullptr));
}

// The queue's attributes, asked of the scheduler now (the copy in a cups_dest_t may be stale).
messaggio_ipp attributi_stampante(http_t* http, const cups_dest_t& dest,
                                  const std::initializer_list<const char*> chiesti) {
    char uri[HTTP_MAX_URI];
    const char* dichiarato = cupsGetOption("printer-uri-supported", dest.num_options, dest.options);
    if (dichiarato)
        std::snprintf(uri, sizeof uri, "%s", dichiarato);
    else
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost",
                         ippPort(), "/printers/%s", dest.name);
    ipp_t* richiesta = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(richiesta, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    const std::vector<const char*> nomi(chiesti);
    ippAddStrings(richiesta, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(nomi.size()), nullptr, nomi.data());
    messaggio_ipp risposta(cupsDoRequest(http, richiesta, "/"));
    if (cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) return nullptr;
    return risposta;
}

bool coda_ferma(http_t* http, const cups_dest_t& dest) {
    const messaggio_ipp risposta = attributi_stampante(http, dest, {"printer-state"});
    if (risposta) {
        if (ipp_attribute_t* a = ippFindAttribute(risposta.get(), "printer-state", IPP_TAG_ENUM))
            return ippGetInteger(a, 0) == IPP_PSTATE_STOPPED;
    }
    const char* stato = cupsGetOption("printer-state", dest.num_options, dest.options);
    return stato && std::atoi(stato) == IPP_PSTATE_STOPPED;
}

void componi_opzioni(const opzioni_cups& scelte, opzioni_lavoro& o) {
    // Labels are placed in millimetres: the page is never scaled to fit.
    o.aggiungi("print-scaling", "none");
    if (!scelte.media.isEmpty()) o.aggiungi("media", scelte.media.toUtf8());
    if (!scelte.lati.isEmpty()) o.aggiungi("sides", scelte.lati.toUtf8());
    if (scelte.copie != 1) {
        o.aggiungi("copies", QByteArray::number(scelte.copie));
        o.aggiungi("collate", scelte.fascicola ? "true" : "false");
    }
}

// Writes the whole document into the request that cupsStartDocument opened; empty when CUPS
// took every byte, otherwise why not.
QString scrivi_documento(http_t* http, QIODevice& documento) {
    std::array<char, 64 * 1024> blocco;
    for (;;) {
        const qint64 letti = documento.read(blocco.data(), qint64(blocco.size()));
        if (letti < 0) {
            const QString perche = documento.errorString();
            return QStringLiteral("lettura del documento non riuscita") +
                   (perche.isEmpty() ? QString() : QStringLiteral(": ") + perche);
        }
        if (letti == 0) {
            if (documento.atEnd() || !documento.waitForReadyRead(30000)) return {};
            continue;
        }
        if (cupsWriteRequestData(http, blocco.data(), size_t(letti)) != HTTP_STATUS_CONTINUE)
            return ultimo_errore();
    }
}

// The document of a created job, from its start to its end; empty when CUPS answered OK to
// every step, otherwise why not.
QString manda_documento(http_t* http, const char* coda, int lavoro, const QByteArray& titolo,
                        const QByteArray& formato, QIODevice& documento) {
    if (cupsStartDocument(http, coda, lavoro, titolo.constData(), formato.constData(), 1) !=
        HTTP_STATUS_CONTINUE)
        return ultimo_errore();
    if (QString motivo = scrivi_documento(http, documento); !motivo.isEmpty()) return motivo;
    if (cupsFinishDocument(http, coda) > IPP_STATUS_OK_EVENTS_COMPLETE) return ultimo_errore();
    // A connection lost before the answer leaves cupsLastError() at the previous request's OK:
    // only the connection tells.
    if (const int errore = httpError(http); errore != 0)
        return QStringLiteral("il sistema di stampa ha chiuso la connessione: ") +
               QString::fromLocal8Bit(std::strerror(errore));
    return {};
}

// On a fresh connection: the one that failed may be gone with the scheduler's answer.
void annulla(const char* coda, int lavoro) {
    QString motivo;
    const connessione http = connetti(motivo);
    if (http) cupsCancelJob2(http.get(), coda, lavoro, 0);
}

} // namespace

esito_cups invia_a_cups(const QString& coda, const QString& titolo, QIODevice& documento,
                        const QString& formato, const opzioni_cups& opzioni) {
    esito_cups esito;
    esito.coda = coda;
    const auto non_disponibile = [&esito](const QString& motivo) {
        esito.esito = esito_cups::stato::non_disponibile;
        esito.messaggio = motivo;
        esito.lavoro = 0;
        return esito;
    };
    if (!documento.isOpen() || !documento.isReadable())
        return non_disponibile(QStringLiteral("il documento da stampare non si può leggere"));
    if (opzioni.copie < 1)
        return non_disponibile(QStringLiteral("numero di copie non valido: ") +
                               QString::number(opzioni.copie));

    const senza_sigpipe guardia;
    QString motivo;
    connessione http = connetti(motivo);
    if (!http) return non_disponibile(motivo);
    const destinazione dest = trova(http.get(), coda);
    if (!dest)
        return non_disponibile(coda.isEmpty() ? QStringLiteral("nessuna stampante predefinita: ") +
                                                    ultimo_errore()
                                              : ultimo_errore());
    esito.coda = QString::fromUtf8(dest->name);

    opzioni_lavoro o;
    componi_opzioni(opzioni, o);
    const QByteArray nome_lavoro = titolo.toUtf8();
    const int lavoro =
        cupsCreateJob(http.get(), dest->name, nome_lavoro.constData(), o.quante(), o.dati());
    if (lavoro == 0) return non_disponibile(ultimo_errore());

    motivo =
        manda_documento(http.get(), dest->name, lavoro, nome_lavoro, formato.toUtf8(), documento);
    if (!motivo.isEmpty()) {
        // The request may be half written: drop the connection before cancelling.
        http.reset();
        annulla(dest->name, lavoro);
        return non_disponibile(motivo);
    }

    esito.esito = coda_ferma(http.get(), *dest) ? esito_cups::stato::accettato_coda_ferma
                                                : esito_cups::stato::accettato;
    esito.lavoro = lavoro;
    return esito;
}

QString stampante_predefinita_cups() {
    QString motivo;
    const connessione http = connetti(motivo);
    if (!http) return {};
    const destinazione dest = trova(http.get(), QString());
    return dest ? QString::fromUtf8(dest->name) : QString();
}

namespace {

int risoluzione_di(ipp_t* risposta) {
    ipp_attribute_t* a =
        ippFindAttribute(risposta, "printer-resolution-default", IPP_TAG_RESOLUTION);
    if (!a) a = ippFindAttribute(risposta, "printer-resolution-supported", IPP_TAG_RESOLUTION);
    if (!a) return 0;
    int verticale = 0;
    ipp_res_t unita = IPP_RES_PER_INCH;
    const int orizzontale = ippGetResolution(a, 0, &verticale, &unita);
    return unita == IPP_RES_PER_CM ? int(orizzontale * 2.54 + 0.5) : orizzontale;
}

QStringList testi(ipp_t* risposta, const char* nome) {
    QStringList valori;
    if (ipp_attribute_t* a = ippFindAttribute(risposta, nome, IPP_TAG_ZERO))
        for (int i = 0; i < ippGetCount(a); ++i)
            if (const char* v = ippGetString(a, i, nullptr)) valori << QString::fromUtf8(v);
    return valori;
}

int intero(ipp_t* collezione, const char* nome) {
    ipp_attribute_t* a = ippFindAttribute(collezione, nome, IPP_TAG_INTEGER);
    return a ? ippGetInteger(a, 0) : 0;
}

// The margins of media-col-database (hundredths of a millimetre), given to the media of the
// same size.
void margini_ipp(descrizione_coda& d, ipp_t* risposta) {
    ipp_attribute_t* database =
        ippFindAttribute(risposta, "media-col-database", IPP_TAG_BEGIN_COLLECTION);
    if (!database) return;
    for (int i = 0; i < ippGetCount(database); ++i) {
        ipp_t* voce = ippGetCollection(database, i);
        ipp_attribute_t* misura = ippFindAttribute(voce, "media-size", IPP_TAG_BEGIN_COLLECTION);
        if (!misura) continue;
        ipp_t* m = ippGetCollection(misura, 0);
        const QSizeF mm(intero(m, "x-dimension") / 100.0, intero(m, "y-dimension") / 100.0);
        const QMarginsF margini(intero(voce, "media-left-margin") / 100.0,
                                intero(voce, "media-top-margin") / 100.0,
                                intero(voce, "media-right-margin") / 100.0,
                                intero(voce, "media-bottom-margin") / 100.0);
        const auto stessa = [&mm](const supporto_coda& s) {
            return std::abs(s.mm.width() - mm.width()) < 0.015 &&
                   std::abs(s.mm.height() - mm.height()) < 0.015;
        };
        for (supporto_coda& s : d.supporti)
            if (stessa(s)) s.margini = margini;
        if (d.predefinito && stessa(*d.predefinito)) d.predefinito->margini = margini;
    }
}

// The queue's PPD as the scheduler serves it; empty when it has none. Read through a memory
// file: a print job must not need the temporary folder.
QByteArray ppd_della_coda(http_t* http, const char* coda) {
    const int fd = memfd_create("ppd", MFD_CLOEXEC);
    if (fd < 0) return {};
    QByteArray ppd;
    const QByteArray risorsa = QByteArray("/printers/") + coda + ".ppd";
    if (cupsGetFd(http, risorsa.constData(), fd) == HTTP_STATUS_OK && lseek(fd, 0, SEEK_SET) == 0) {
        std::array<char, 64 * 1024> blocco;
        ssize_t letti;
        while ((letti = read(fd, blocco.data(), blocco.size())) > 0)
            ppd.append(blocco.data(), letti);
    }
    close(fd);
    return ppd;
}

} // namespace

int risoluzione_cups(const QString& coda) {
    QString motivo;
    const connessione http = connetti(motivo);
    if (!http) return 0;
    const destinazione dest = trova(http.get(), coda);
    if (!dest) return 0;
    const messaggio_ipp risposta = attributi_stampante(
        http.get(), *dest, {"printer-resolution-default", "printer-resolution-supported"});
    return risposta ? risoluzione_di(risposta.get()) : 0;
}

descrizione_coda descrivi_coda_cups(const QString& coda) {
    descrizione_coda d;
    d.nome = coda;
    QString motivo;
    const connessione http = connetti(motivo);
    if (!http) {
        d.errore = motivo;
        return d;
    }
    const destinazione dest = trova(http.get(), coda);
    if (!dest) {
        d.errore = ultimo_errore();
        return d;
    }
    d.nome = QString::fromUtf8(dest->name);
    const messaggio_ipp risposta =
        attributi_stampante(http.get(), *dest,
                            {"printer-resolution-default", "printer-resolution-supported",
                             "media-supported", "media-default", "media-col-database"});
    if (!risposta) {
        d.errore = ultimo_errore();
        return d;
    }
    d.dpi = risoluzione_di(risposta.get());
    leggi_nomi_supporti(d, testi(risposta.get(), "media-supported"),
                        testi(risposta.get(), "media-default").value(0));
    margini_ipp(d, risposta.get());
    leggi_ppd(d, ppd_della_coda(http.get(), dest->name));
    return d;
}

QString sistema_di_stampa_irraggiungibile() {
    QString motivo;
    connetti(motivo, 5000);
    return motivo;
}

QStringList code_cups() {
    QStringList nomi;
    QString motivo;
    const connessione http = connetti(motivo);
    if (!http) return nomi;
    cups_dest_t* elenco = nullptr;
    const int quante = cupsGetDests2(http.get(), &elenco);
    for (int i = 0; i < quante; ++i)
        if (!elenco[i].instance) nomi << QString::fromUtf8(elenco[i].name);
    cupsFreeDests(quante, elenco);
    return nomi;
}

namespace {

situazione_lavoro::fase fase_di(int stato, bool con_motivi) {
    using f = situazione_lavoro::fase;
    switch (stato) {
    case IPP_JSTATE_PENDING:
    case IPP_JSTATE_HELD:
    case IPP_JSTATE_PROCESSING:
        return f::in_coda;
    case IPP_JSTATE_STOPPED:
        // A job stopped by its filters' errors waits for no one: it does not print unless an
        // operator restarts it.
        return con_motivi ? f::interrotto : f::in_coda;
    case IPP_JSTATE_CANCELED:
        return f::annullato;
    case IPP_JSTATE_ABORTED:
        return f::interrotto;
    case IPP_JSTATE_COMPLETED:
        return f::stampato;
    default:
        return f::sconosciuta;
    }
}

QString testo_di(ipp_t* risposta, const char* nome) {
    ipp_attribute_t* a = ippFindAttribute(risposta, nome, IPP_TAG_ZERO);
    const char* t = a ? ippGetString(a, 0, nullptr) : nullptr;
    return t ? QString::fromUtf8(t).trimmed() : QString();
}

} // namespace

situazione_lavoro chiedi_situazione(const QString& coda, int lavoro) {
    situazione_lavoro s;
    // A scheduler that hangs must not hang a window that only asks.
    const connessione http = connetti(s.errore, 5000);
    if (!http) return s;
    httpSetTimeout(http.get(), 5, nullptr, nullptr);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/jobs/%d", lavoro);
    ipp_t* richiesta = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(richiesta, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(richiesta, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    static const char* const chiesti[] = {"job-state", "job-state-reasons",
                                          "job-printer-state-message"};
    ippAddStrings(richiesta, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(std::size(chiesti)), nullptr, chiesti);
    const messaggio_ipp risposta(cupsDoRequest(http.get(), richiesta, "/"));
    ipp_attribute_t* stato =
        risposta ? ippFindAttribute(risposta.get(), "job-state", IPP_TAG_ENUM) : nullptr;
    if (cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE || !stato) {
        s.errore = ultimo_errore();
        return s;
    }
    if (ipp_attribute_t* m = ippFindAttribute(risposta.get(), "job-state-reasons", IPP_TAG_KEYWORD))
        for (int i = 0; i < ippGetCount(m); ++i) {
            const QString motivo = QString::fromUtf8(ippGetString(m, i, nullptr));
            if (motivo != QLatin1String("none")) s.motivi << motivo;
        }
    s.stato = fase_di(ippGetInteger(stato, 0), !s.motivi.isEmpty());
    const QString del_lavoro = testo_di(risposta.get(), "job-printer-state-message");
    if (!del_lavoro.isEmpty()) s.messaggi << del_lavoro;
    // The queue's own state: whether it is stopped, and its message.
    if (const destinazione dest = trova(http.get(), coda)) {
        const messaggio_ipp attributi =
            attributi_stampante(http.get(), *dest, {"printer-state", "printer-state-message"});
        if (attributi) {
            if (ipp_attribute_t* a =
                    ippFindAttribute(attributi.get(), "printer-state", IPP_TAG_ENUM))
                s.coda_ferma = ippGetInteger(a, 0) == IPP_PSTATE_STOPPED;
            const QString della_coda = testo_di(attributi.get(), "printer-state-message");
            if (!della_coda.isEmpty() && !s.messaggi.contains(della_coda)) s.messaggi << della_coda;
        }
    }
    return s;
}
