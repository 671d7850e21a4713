/*
 * Shows an article's technical data as text or as rows of input fields, and hands the typed rows
 * back for saving. zeige() compares the lines with those shown last and lets baue() refill the
 * table when something differs. Input rows are made by haengeAn(), whether they come from the
 * data, from typing or from uebernehmen(). While editing, m_zeilen mirrors the rows in the layout
 * and zeilen() reads straight from their fields; m_daten keeps what was last passed in, not what
 * was typed.
 */
#include "technik_tabelle.h"

#include "artikel_karten.h"

#include "core/ui/farben.h"
#include "core/ui/feld.h"
#include "core/ui/kinder.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace quorvel::material {

namespace {

// Compares position by position, so the same lines in another order count as a change. The size
// test comes first because b.at(i) would otherwise run past a shorter list.
bool gleich(const QList<TechnischeZeile> &a, const QList<TechnischeZeile> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.at(i).id != b.at(i).id || a.at(i).label != b.at(i).label || a.at(i).wert != b.at(i).wert)
            return false;
    }
    return true;
}

// Merkmal and Wert share a line 38 to 62.
QWidget *paar(QWidget *links, QWidget *rechts, int abstand)
{
    auto *w = new QWidget;
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(abstand);
    // The two numbers are stretch factors: at 408 px with a gap of 8, 400 px remain, 152 for the
    // left and 248 for the right, as long as the minimum widths allow it.
    l->addWidget(links, 38);
    l->addWidget(rechts, 62);
    return w;
}

} // namespace

TechnikTabelle::TechnikTabelle(std::function<void()> onSpeichern, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("technik-tabelle"));
    auto *tabelle = new QWidget;
    // The rows have a layout of their own inside this widget, so that baue() can empty it without
    // taking the title and the foot along.
    m_tabelle = new QVBoxLayout(tabelle);
    m_tabelle->setContentsMargins(0, 0, 0, 0);
    m_tabelle->setSpacing(0);

    m_speichern = new Knopf({.text = QStringLiteral("Technische Daten speichern"), .onPressed = std::move(onSpeichern),
                             .art = KnopfArt::primaer});
    m_speichern->setObjectName(QStringLiteral("technik-speichern"));
    QLabel *regel = artikel_karten::klein(
        QStringLiteral("Eine Zeile ohne Merkmal fällt weg. Sobald ihr die letzte ausfüllt, kommt eine neue."));
    regel->setWordWrap(false);
    m_fuss = artikel_karten::fliesszeile({m_speichern, regel}, 12, 6);

    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    QLabel *titel = artikel_karten::ueberschrift(QStringLiteral("Technische Daten"));
    titel->setContentsMargins(0, 0, 0, 8);
    l->addWidget(titel);
    l->addWidget(tabelle);
    l->addWidget(m_fuss);
}

void TechnikTabelle::zeige(const QList<TechnischeZeile> &daten, bool bearbeiten)
{
    // m_gebaut forces the first build. An article without lines, shown without the edit right,
    // equals the initial members and would otherwise leave the table blank instead of showing its
    // hint.
    if (m_gebaut && bearbeiten == m_bearbeiten && gleich(daten, m_daten))
        return;
    m_gebaut = true;
    m_bearbeiten = bearbeiten;
    // Typed text never gets in here. A reload with the same lines therefore returns above and
    // leaves the fields alone.
    m_daten = daten;
    baue(daten);
}

void TechnikTabelle::baue(const QList<TechnischeZeile> &daten)
{
    // The list holds plain pointers to the fields, so it is emptied together with the layout. In
    // text mode it then stays empty.
    m_zeilen.clear();
    leereLayout(m_tabelle);
    m_fuss->setVisible(m_bearbeiten);
    if (!m_bearbeiten) {
        if (daten.isEmpty())
            m_tabelle->addWidget(artikel_karten::klein(QStringLiteral("Noch nichts hinterlegt.")));
        for (const TechnischeZeile &z : daten) {
            QLabel *label = artikel_karten::klein(z.label);
            QLabel *wert = textLabel(z.wert, TextStil{thema::schrift(13), farbe::c(farbe::text)});
            wert->setWordWrap(true);
            QWidget *zeile = paar(label, wert, 8);
            zeile->setContentsMargins(0, 3, 0, 3);
            m_tabelle->addWidget(zeile);
        }
        return;
    }
    for (const TechnischeZeile &z : daten)
        haengeAn(z.id, z.label, z.wert);
    haengeAn(0, {}, {});
}

void TechnikTabelle::haengeAn(qint64 id, const QString &merkmal, const QString &wert)
{
    // Only the first row carries the labels, which serve as column heads for the rows below.
    const bool erste = m_zeilen.isEmpty();
    // Object names count from 0 and accessible names from 1: the third row has "merkmal-2" and
    // "Merkmal 3".
    const int nummer = int(m_zeilen.size());
    auto *merkmalFeld = new Feld({.text = merkmal,
                                  .label = erste ? QStringLiteral("Merkmal") : QString(),
                                  .platzhalter = QStringLiteral("z.B. Frequenzbereich"),
                                  .mitAbstand = false});
    merkmalFeld->setObjectName(QStringLiteral("merkmal-") + QString::number(nummer));
    merkmalFeld->einzeilig()->setAccessibleName(QStringLiteral("Merkmal ") + QString::number(nummer + 1));
    auto *wertFeld = new Feld({.text = wert,
                               .label = erste ? QStringLiteral("Wert") : QString(),
                               .platzhalter = QStringLiteral("z.B. 1.785 – 1.805 MHz"),
                               .mitAbstand = false});
    wertFeld->setObjectName(QStringLiteral("wert-") + QString::number(nummer));
    wertFeld->einzeilig()->setAccessibleName(QStringLiteral("Wert ") + QString::number(nummer + 1));
    // Typing a Merkmal into the last row opens the next; a Wert alone does not.
    connect(merkmalFeld, &Feld::textGeaendert, this, [this, merkmalFeld](const QString &text) {
        // The last row is looked up while typing, not when connecting: after the first character
        // this row is no longer the last, so the next characters add nothing. Blanks alone do not
        // count.
        if (!m_zeilen.isEmpty() && m_zeilen.constLast().merkmal == merkmalFeld && !text.trimmed().isEmpty())
            haengeAn(0, {}, {});
    });
    QWidget *zeile = paar(merkmalFeld, wertFeld, 8);
    zeile->setContentsMargins(0, 0, 0, 8);
    m_tabelle->addWidget(zeile);
    m_zeilen.append({id, merkmalFeld, wertFeld, zeile});
}

QList<TechnischeZeile> TechnikTabelle::zeilen() const
{
    // Without the edit right there are no fields and the list is empty, whatever lines are on
    // display. Texts are passed on untrimmed.
    QList<TechnischeZeile> liste;
    for (const Zeile &z : m_zeilen)
        liste.append({z.id, z.merkmal->text(), z.wert->text()});
    return liste;
}

void TechnikTabelle::uebernehmen(const QList<std::pair<QString, QString>> &werte)
{
    if (!m_bearbeiten)
        return;
    for (const auto &[label, wert] : werte) {
        if (m_zeilen.isEmpty() || !m_zeilen.constLast().merkmal->text().trimmed().isEmpty())
            haengeAn(0, {}, {});
        // Both calls take the last row, so no row may be added between them, or the Wert would
        // land below its Merkmal.
        m_zeilen.last().merkmal->setzeText(label);
        m_zeilen.last().wert->setzeText(wert);
        // The next pair finds this row empty and fills it: from one empty row, two pairs lead to
        // three rows.
        haengeAn(0, {}, {});
    }
}

} // namespace quorvel::material
