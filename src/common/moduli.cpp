#include "moduli.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

#ifndef KTP_MODULI_INSTALLATI
#define KTP_MODULI_INSTALLATI "../lib/ktp0strv"
#endif
#ifndef KTP_MODULI_ASSOLUTI
#define KTP_MODULI_ASSOLUTI "/usr/lib/ktp0strv"
#endif

QStringList cartelle_dei_moduli() {
    // The executable's own path, whatever the current folder or a link it was started through.
    const QString proprio = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    // Without /proc only the installed folder: never the current one.
    if (proprio.isEmpty()) return {QStringLiteral(KTP_MODULI_ASSOLUTI)};
    const QString cartella = QFileInfo(proprio).absolutePath();
    return {cartella, QDir::cleanPath(cartella + u'/' + QLatin1String(KTP_MODULI_INSTALLATI))};
}

QString file_del_modulo(const char* nome) {
    return QStringLiteral("ktp0strv-%1.so").arg(QString::fromUtf8(nome));
}

modulo_programma carica_modulo(const char* nome_modulo, int versione) {
    modulo_programma m;
    const QString nome = file_del_modulo(nome_modulo);
    QString percorso;
    const QStringList cartelle = cartelle_dei_moduli();
    for (const QString& c : cartelle)
        if (QFileInfo::exists(c + u'/' + nome)) {
            percorso = c + u'/' + nome;
            break;
        }
    if (percorso.isEmpty()) {
        m.errore = QStringLiteral("Modulo %1 del programma mancante (cercato in %2)")
                       .arg(nome, cartelle.join(QStringLiteral(", ")));
        return m;
    }
    // Kept for the whole process: its functions are in use until the end.
    void* aperto = dlopen(QFile::encodeName(percorso).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!aperto) {
        m.errore = QStringLiteral("Modulo %1 del programma danneggiato: %2")
                       .arg(percorso, QString::fromLocal8Bit(dlerror()));
        return m;
    }
    using chiedi_tavola = const intestazione_modulo* (*)();
    const auto chiedi = reinterpret_cast<chiedi_tavola>(dlsym(aperto, "ktp_modulo"));
    const intestazione_modulo* trovata = chiedi ? chiedi() : nullptr;
    if (!trovata || !trovata->nome) {
        m.errore =
            QStringLiteral("Modulo %1 del programma non adatto a questa versione").arg(percorso);
        return m;
    }
    // Another module's file in this one's place (copied over it, or renamed): its table has
    // other functions, never to be called as these.
    if (qstrcmp(trovata->nome, nome_modulo) != 0) {
        m.errore = QStringLiteral("Modulo %1 del programma scambiato: %2 è il modulo %3")
                       .arg(nome, percorso, file_del_modulo(trovata->nome));
        return m;
    }
    if (trovata->versione != versione) {
        m.errore =
            QStringLiteral("Modulo %1 del programma non adatto a questa versione").arg(percorso);
        return m;
    }
    m.tavola = trovata;
    return m;
}
