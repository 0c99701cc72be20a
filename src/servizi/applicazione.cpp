#include "applicazione.h"

#include "common/messaggi.h"
#include "common/versione.h"

#include <QApplication>
#include <QFileInfo>
#include <QProxyStyle>
#include <QStyleFactory>

QString nome_eseguibile() {
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}
int versione_maggiore() {
    return versione_programma::maggiore;
}
int versione_minore() {
    return versione_programma::minore;
}
int versione_revisione() {
    return versione_programma::revisione;
}

void imposta_titoli() {
    titolo_messaggi = nome_eseguibile().toUpper() + QStringLiteral(" - ") +
                      QStringLiteral("Orzan") + QStringLiteral(" Strivio");
    titolo_versione = titolo_messaggi + u' ' + QString::number(versione_maggiore()) + u'.' +
                      QString::number(versione_minore()) + u'.' +
                      QString::number(versione_revisione());
}

namespace {
class stile_programma : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* o, const QWidget* w,
                  QStyleHintReturn* r) const override {
        if (hint == SH_UnderlineShortcut) return 1;
        return QProxyStyle::styleHint(hint, o, w, r);
    }
};
} // namespace

void imposta_stile(QApplication& app) {
    app.setStyle(new stile_programma(QStyleFactory::create(QStringLiteral("Fusion"))));
}
