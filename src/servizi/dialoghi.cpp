#include "dialoghi.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLineEdit>
#include <QListView>
#include <QPrintDialog>
#include <QStyledItemDelegate>

#include <cstdlib>

namespace {

// The family's style of that slant (italic or oblique) whose weight is nearest the one asked
// for; of those, the plainest name ("Oblique" before "Condensed Oblique").
QString stile_della_famiglia(const QFont& f) {
    QString migliore;
    qsizetype distanza = 0;
    for (const QString& stile : QFontDatabase::styles(f.family())) {
        const QFont candidato = QFontDatabase::font(f.family(), stile, 10);
        if (candidato.italic() != f.italic()) continue;
        const qsizetype d =
            std::abs(int(candidato.weight()) - int(f.weight())) * 10 + stile.count(u' ');
        if (migliore.isEmpty() || d < distanza) {
            distanza = d;
            migliore = stile;
        }
    }
    return migliore;
}

// The words of the font files' style names that Qt's translations know, under Qt's own names.
struct parola_di_stile {
    const char* file;
    const char* qt;
    const char* spiegazione;
};
constexpr parola_di_stile parole_di_stile[] = {
    {"Regular", "Normal", "The Normal or Regular font weight"},
    {"Normal", "Normal", "The Normal or Regular font weight"},
    {"Book", "Normal", "The Normal or Regular font weight"},
    {"Bold", "Bold", nullptr},
    {"Italic", "Italic", nullptr},
    {"Oblique", "Oblique", nullptr},
    {"Light", "Light", nullptr},
    {"Medium", "Medium", nullptr},
    {"Black", "Black", nullptr},
    {"Thin", "Thin", nullptr},
};

// Shows each style of the dialog's style list in Italian; the list keeps the files' names.
class delegato_stili : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& valore, const QLocale&) const override {
        return stile_in_italiano(valore.toString());
    }
};

} // namespace

QFont font_per_dialogo(const carattere_font& iniziale) {
    QFont f(iniziale.Name);
    f.setPointSizeF(iniziale.Size > 0 ? iniziale.Size : 10);
    f.setBold(iniziale.Bold);
    f.setItalic(iniziale.Italic);
    f.setUnderline(iniziale.Underline);
    f.setStrikeOut(iniziale.Strikethrough);
    // Qt's own name for the style ("Normale") is not among the files' ones, and the dialog
    // would fall on the first of its list (often "Bold").
    const QString stile = stile_della_famiglia(f);
    if (!stile.isEmpty()) f.setStyleName(stile);
    return f;
}

QString stile_in_italiano(const QString& stile) {
    QStringList parole = stile.split(u' ', Qt::SkipEmptyParts);
    for (QString& parola : parole)
        for (const parola_di_stile& p : parole_di_stile)
            if (parola.compare(QLatin1String(p.file), Qt::CaseInsensitive) == 0) {
                parola = QCoreApplication::translate("QFontDatabase", p.qt, p.spiegazione);
                break;
            }
    return parole.join(u' ');
}

void stili_in_italiano(QFontDialog& dialogo) {
    // The dialog's lists and boxes in their order: family, style, size.
    const QList<QListView*> elenchi = dialogo.findChildren<QListView*>();
    const QList<QLineEdit*> caselle = dialogo.findChildren<QLineEdit*>();
    if (elenchi.size() < 2 || caselle.size() < 2) return;
    elenchi[1]->setItemDelegate(new delegato_stili(elenchi[1]));
    QLineEdit* casella = caselle[1];
    const auto traduci = [casella] {
        const QString italiano = stile_in_italiano(casella->text());
        if (italiano == casella->text()) return;
        const QSignalBlocker zitto(casella);
        casella->setText(italiano);
    };
    QObject::connect(casella, &QLineEdit::textChanged, casella, traduci);
    traduci();
}

std::optional<carattere_font> dialoghi_qt::scegli_font(const carattere_font& iniziale,
                                                       QWidget* genitore) {
    QFontDialog dialogo(genitore);
    dialogo.setCurrentFont(font_per_dialogo(iniziale));
    stili_in_italiano(dialogo);
    if (dialogo.exec() != QDialog::Accepted) return std::nullopt;
    const QFont scelto = dialogo.selectedFont();
    carattere_font r = iniziale;
    r.Name = scelto.family();
    r.Size = scelto.pointSizeF();
    r.Bold = scelto.bold();
    r.Italic = scelto.italic();
    r.Underline = scelto.underline();
    r.Strikethrough = scelto.strikeOut();
    return r;
}

bool dialoghi_qt::scegli_stampante(QPrinter& printer, QWidget* genitore) {
    QPrintDialog dialogo(&printer, genitore);
    return dialogo.exec() == QDialog::Accepted;
}

namespace {
void beep_di_sistema() {
    QApplication::beep();
}
void (*segnale_attuale)() = beep_di_sistema;
} // namespace

void segnale_acustico() {
    segnale_attuale();
}
void imposta_segnale_acustico(void (*segnale)()) {
    segnale_attuale = segnale ? segnale : beep_di_sistema;
}
