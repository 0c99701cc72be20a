#include "preferenze.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

const QString chiave_recenti = QStringLiteral("finestra/recenti");
const QString chiave_predefinite = QStringLiteral("finestra/predefinite");
const QString chiave_cartella = QStringLiteral("finestra/cartella");

// The file's settings, or nothing when it cannot be read as settings (its lines are the
// corrections' reader's to report).
bool leggibile(const QSettings& s) {
    if (!impostazioni_troppo_grandi(s.fileName()).isEmpty()) return false;
    s.allKeys();
    return s.status() == QSettings::NoError;
}

// A file over the cap is the user's, and is never written over.
bool scrivibile(const QString& file) {
    return impostazioni_troppo_grandi(file).isEmpty() &&
           QDir().mkpath(QFileInfo(file).absolutePath());
}

} // namespace

archivio_preferenze::archivio_preferenze(QString file) : percorso(std::move(file)) {}

QStringList archivio_preferenze::recenti() const {
    const QSettings s(percorso, QSettings::IniFormat);
    if (!leggibile(s)) return {};
    QStringList elenco = s.value(chiave_recenti).toStringList();
    elenco.removeAll(QString());
    elenco.removeDuplicates();
    return elenco.mid(0, recenti_massimi);
}

bool archivio_preferenze::scrivi_recenti(const QStringList& elenco) const {
    if (!scrivibile(percorso)) return false;
    QSettings s(percorso, QSettings::IniFormat);
    if (elenco.isEmpty())
        s.remove(chiave_recenti);
    else
        s.setValue(chiave_recenti, elenco);
    s.sync();
    return s.status() == QSettings::NoError;
}

bool archivio_preferenze::aggiungi_recente(const QString& file) const {
    const QString assoluto = QFileInfo(file).absoluteFilePath();
    QStringList elenco = recenti();
    elenco.removeAll(assoluto);
    elenco.prepend(assoluto);
    return scrivi_recenti(elenco.mid(0, recenti_massimi));
}

bool archivio_preferenze::togli_recente(const QString& file) const {
    QStringList elenco = recenti();
    elenco.removeAll(QFileInfo(file).absoluteFilePath());
    return scrivi_recenti(elenco);
}

QByteArray archivio_preferenze::predefinite() const {
    const QSettings s(percorso, QSettings::IniFormat);
    if (!leggibile(s)) return {};
    return s.value(chiave_predefinite).toString().toUtf8();
}

bool archivio_preferenze::salva_predefinite(const QByteArray& testo) const {
    if (!scrivibile(percorso)) return false;
    QSettings s(percorso, QSettings::IniFormat);
    s.setValue(chiave_predefinite, QString::fromUtf8(testo));
    s.sync();
    return s.status() == QSettings::NoError;
}

bool archivio_preferenze::togli_predefinite() const {
    if (!QFileInfo::exists(percorso)) return true;
    if (!scrivibile(percorso)) return false;
    QSettings s(percorso, QSettings::IniFormat);
    s.remove(chiave_predefinite);
    s.sync();
    return s.status() == QSettings::NoError;
}

QString archivio_preferenze::cartella() const {
    const QSettings s(percorso, QSettings::IniFormat);
    if (!leggibile(s)) return {};
    const QString c = s.value(chiave_cartella).toString();
    return !c.isEmpty() && QFileInfo(c).isDir() ? c : QString();
}

bool archivio_preferenze::salva_cartella(const QString& cartella) const {
    if (!scrivibile(percorso)) return false;
    QSettings s(percorso, QSettings::IniFormat);
    if (s.value(chiave_cartella).toString() == cartella) return true;
    s.setValue(chiave_cartella, cartella);
    s.sync();
    return s.status() == QSettings::NoError;
}
