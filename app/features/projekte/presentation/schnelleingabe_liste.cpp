/*
 * Builds the panel of hits under or over the search field and sizes it to its content. The panel
 * keeps no data of its own: each call of zeige reads hits, categories, hint and marked row from
 * the quick entry, replaces the whole content and then places the panel. Clicks go straight back
 * to the quick entry, which changes its state and has the list shown anew. The marked row is a
 * plain number that runs over the hits first and then over the create rows, so the order of the
 * rows and that numbering must stay in step.
 */
#include "schnelleingabe_liste.h"

#include "schnelleingabe.h"

#include "core/ui/farben.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/marke.h"
#include "core/ui/schalterchip.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"
#include "core/ui/trenner.h"
#include "core/ui/verweis.h"
#include "core/ui/zeilentext.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quorvel::positionen_inhalt {

namespace {

using material::Artikel;
using material::Kategorie;

constexpr qreal radius = 8;
// The inset on each side; platziere counts it twice, in the width as in the height.
constexpr int innen = 6;
constexpr int chipAbstand = 4;
constexpr qreal kleinGroesse = 12.5;
constexpr QRgb blau = 0xFF1F52B0;

QLabel *blauerText(const QString &text)
{
    return textLabel(text, TextStil{thema::schrift(13.5, 500), farbe::c(blau)});
}

} // namespace

// The quick entry is held by reference and must outlive the panel. No rows are built here; they
// come with the first zeige.
TrefferListe::TrefferListe(Schnelleingabe &eingabe, QWidget *feld)
    : FeldUeberlage(feld, radius, innen), m_eingabe(eingabe)
{
    setObjectName(QStringLiteral("hz-liste"));
    setFocusPolicy(Qt::NoFocus);
    inhalt()->addWidget(rollbereich());
}

// The content has to be in place first, because platziere measures it.
void TrefferListe::zeige()
{
    setzeRollInhalt(baueInhalt());
    platziere();
}

void TrefferListe::platziere()
{
    QWidget *inhalt = rollInhalt();
    // Without a field, or before the first zeige, there is nothing to place.
    if (!feld() || !inhalt)
        return;
    QWidget *fenster = window();
    const std::optional<QRect> feld = feldImFenster();
    // If the field has no position in the window, the window's width is used, the same fallback
    // that schnell::listenPlatz takes.
    const int breite = feld ? feld->width() : fenster->width();
    // The chips wrap, so the height depends on the width inside the insets: a field 400 wide
    // measures the content at 388. A result of 200 then asks for 212 in all. Qt answers -1 when
    // the height does not depend on the width, and the size hint steps in.
    const int inhaltHoehe = inhalt->heightForWidth(breite - 2 * innen);
    const int bedarf = (inhaltHoehe > 0 ? inhaltHoehe : inhalt->sizeHint().height()) + 2 * innen;
    const schnell::ListenPlatz platz = schnell::listenPlatz(feld, fenster->width(), fenster->height(), bedarf);
    // Fixing the width sets minimum and maximum alike, so wide content cannot push the panel
    // beyond the field.
    setFixedWidth(platz.breite);
    setGeometry(platz.x, platz.y, platz.breite, platz.hoehe);
    // Brings the panel in front of its sibling widgets, which would otherwise cover it if they
    // were made later.
    raise();
}

// Rows are numbered for the keyboard mark as follows: hits from 0 to anzahl - 1, the create row
// anzahl, the service row anzahl + 1. With three hits these are 0 to 2, 3 and 4. A new row that
// can be marked needs a number here and in the quick entry.
QWidget *TrefferListe::baueInhalt()
{
    auto *w = new QWidget;
    auto *spalte = new QVBoxLayout(w);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    if (m_eingabe.istOben() && !m_eingabe.angeboteneKategorien().isEmpty()) {
        spalte->addWidget(chips());
        spalte->addWidget(new Trenner(9));
    }
    const QString hinweis = m_eingabe.leerHinweis();
    if (!hinweis.isEmpty()) {
        QLabel *leer = absatz(hinweis, Schrift::klein(), QStringLiteral("hz-leer"));
        leer->setContentsMargins(10, 7, 10, 7);
        spalte->addWidget(leer);
    }
    const int anzahl = int(m_eingabe.treffer().size());
    for (int i = 0; i < anzahl; ++i)
        spalte->addWidget(trefferZeile(i));
    // Appears while hits are held back, for example 20 of 75. With 20 of 20, or once all were
    // asked for, the line is left out.
    if (m_eingabe.istOben() && !m_eingabe.alleGezeigt() && anzahl < m_eingabe.gesamt()) {
        auto *summe = new QWidget;
        auto *reihe = new QHBoxLayout(summe);
        reihe->setContentsMargins(10, 6, 10, 6);
        reihe->setSpacing(6);
        reihe->addWidget(textLabel(QStringLiteral("%1 von %2 Treffern · weiter tippen grenzt ein")
                                       .arg(anzahl)
                                       .arg(m_eingabe.gesamt()),
                                   Schrift::klein()));
        // The callback holds the quick entry itself and no part of the list, so it does not rely
        // on the content that a click may replace.
        Schnelleingabe *eingabe = &m_eingabe;
        auto *alle = new Verweis(QStringLiteral("alle zeigen"), [eingabe] { eingabe->alleZeigen(); }, KnopfEnde::ohne,
                                 kleinGroesse);
        alle->setObjectName(QStringLiteral("hz-alle"));
        reihe->addWidget(alle);
        reihe->addStretch(1);
        spalte->addWidget(summe);
    }
    // While a hint stands in the list, the plain create row is left out. Its wording follows the
    // kind, as the flags in anlegenPassend do.
    if (hinweis.isEmpty()) {
        QString text = QStringLiteral("+ Neuen Artikel anlegen …");
        if (m_eingabe.istOben() && m_eingabe.art() == schnell::HinzuArt::dienst)
            text = QStringLiteral("+ Neue Dienstleistung anlegen …");
        else if (m_eingabe.istOben() && m_eingabe.art() == schnell::HinzuArt::verkauf)
            text = QStringLiteral("+ Neue Verkaufsware anlegen …");
        Schnelleingabe *eingabe = &m_eingabe;
        auto *anlegen = new AufklapperEintrag(blauerText(text), [eingabe] { eingabe->anlegenPassend(); },
                                              m_eingabe.markiert() == anzahl);
        anlegen->setObjectName(QStringLiteral("hz-anlegen"));
        spalte->addWidget(anlegen);
    }
    if (m_eingabe.zeigeDienstAnlegen()) {
        Schnelleingabe *eingabe = &m_eingabe;
        auto *dienst = new AufklapperEintrag(
            blauerText(QStringLiteral("+ Dienstleistung «%1» anlegen und hinzufügen").arg(m_eingabe.text().trimmed())),
            [eingabe] { eingabe->dienstAnlegenStarten(); }, m_eingabe.markiert() == anzahl + 1);
        dienst->setObjectName(QStringLiteral("dienst-anlegen"));
        spalte->addWidget(dienst);
    }
    return w;
}

// Shows the category tree as rows of chips: the roots first, then one row of children for each
// category on the way to the chosen one.
QWidget *TrefferListe::chips()
{
    const QList<Kategorie> &angeboten = m_eingabe.angeboteneKategorien();
    // From the root down to the chosen category, and empty if none is chosen.
    const QList<qint64> pfad = m_eingabe.kategorie() ? schnell::kategoriePfad(*m_eingabe.kategorie(), angeboten)
                                                      : QList<qint64>();
    Schnelleingabe *eingabe = &m_eingabe;
    // The path is captured by reference and is read while the chips are being built, so this
    // helper must not outlive the method. The click handler inside copies what it needs.
    const auto chip = [eingabe, &pfad](const QString &text, std::optional<qint64> id) {
        // Every category on the path is lit, not just the last: with path 3, 7 both chips are on.
        // "Alle" is on when the path is empty.
        const bool an = id ? pfad.contains(*id) : pfad.isEmpty();
        const std::optional<qint64> gewaehlt = eingabe->kategorie();
        auto *c = new SchalterChip(text, an, [eingabe, id, gewaehlt] {
            if (!id) {
                eingabe->waehleKategorie(std::nullopt);
                return;
            }
            // The chosen one again goes up one step.
            if (id == gewaehlt) {
                const QList<Kategorie> &alle = eingabe->angeboteneKategorien();
                // For a root the parent is empty, which selects "Alle"; a category that is no
                // longer offered leads there too.
                const auto it = std::find_if(alle.cbegin(), alle.cend(), [id](const Kategorie &k) { return k.id == *id; });
                eingabe->waehleKategorie(it == alle.cend() ? std::nullopt : it->parentId);
                return;
            }
            eingabe->waehleKategorie(id);
        });
        c->setzeKlein(true);
        c->setFocusPolicy(Qt::NoFocus);
        c->setObjectName(id ? QStringLiteral("hz-chip-%1").arg(*id) : QStringLiteral("hz-chip-alle"));
        return c;
    };
    // Gives back the row together with its layout, so the caller can fill it. The id goes into the
    // object name, with 0 for the row of roots.
    const auto reihe = [](qint64 id) {
        auto *r = new QWidget;
        r->setObjectName(QStringLiteral("hz-chips-%1").arg(id));
        auto *fluss = new FliessLayout(chipAbstand, chipAbstand, r);
        fluss->setContentsMargins(4, 4, 4, 4);
        return std::pair{r, fluss};
    };

    auto *w = new QWidget;
    auto *spalte = new QVBoxLayout(w);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    auto [erste, erstesLayout] = reihe(0);
    erstesLayout->addWidget(chip(QStringLiteral("Alle"), std::nullopt));
    for (const Kategorie &k : schnell::wurzeln(angeboten))
        erstesLayout->addWidget(chip(k.name, k.id));
    spalte->addWidget(erste);
    // With path 3, 7 the children of 3 come first and those of 7 below them. A category without
    // children adds no row, so choosing a leaf leaves the rows as they were.
    for (const qint64 id : pfad) {
        const QList<Kategorie> kinder = schnell::kinder(id, angeboten);
        if (kinder.isEmpty())
            continue;
        auto [zeile, layout] = reihe(id);
        for (const Kategorie &k : kinder)
            layout->addWidget(chip(k.name, k.id));
        spalte->addWidget(zeile);
    }
    return w;
}

QWidget *TrefferListe::trefferZeile(int index)
{
    // The reference into the quick entry's hits is used during building alone; the click passes
    // the index, which waehleTreffer checks again.
    const Artikel &a = m_eingabe.treffer().at(index);
    auto *inhalt = new QWidget;
    auto *spalte = new QVBoxLayout(inhalt);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(2);
    auto *oben = new QHBoxLayout;
    oben->setContentsMargins(0, 0, 0, 0);
    oben->setSpacing(8);
    auto *name = new ZeilenText(TextStil{thema::schrift(13.5), farbe::c(farbe::text)});
    name->setText(a.anzeige());
    oben->addWidget(name, 1);
    if (m_eingabe.istOben() && m_eingabe.art() == schnell::HinzuArt::technik) {
        // The badge compares the free stock with the entered quantity, so the rows must be rebuilt
        // when the quantity changes; the callback in mengeFeld does so.
        if (const std::optional<schnell::BestandMarke> marke = schnell::bestandMarke(a, m_eingabe.menge())) {
            auto *badge = new StatusMarke(marke->text, marke->art);
            badge->setObjectName(QStringLiteral("bestand-%1").arg(a.id));
            oben->addWidget(badge);
        }
    }
    spalte->addLayout(oben);
    spalte->addWidget(textLabel(schnell::trefferInfo(a), Schrift::klein()));
    Schnelleingabe *eingabe = &m_eingabe;
    auto *zeile = new AufklapperEintrag(inhalt, [eingabe, index] { eingabe->waehleTreffer(index); },
                                        m_eingabe.markiert() == index);
    zeile->setObjectName(QStringLiteral("hz-treffer-%1").arg(a.id));
    return zeile;
}

} // namespace quorvel::positionen_inhalt
