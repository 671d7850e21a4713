/*
 * Fills the five key-figure tiles of the dashboard. The constructor makes the tiles once and
 * places them in two rows; after that only their contents are exchanged. zeige() compares what
 * each tile depends on with the value shown last, kept in m_gezeigt, and where something differs
 * has the matching builder make a new content widget for Kachel::setzeInhalt(). Clicks on tiles
 * and list rows leave through m_wege, and setzeBreit() turns the rows without touching the
 * contents.
 */
#include "uebersicht_kacheln.h"

#include "core/ui/schrift.h"
#include "core/ui/thema.h"
#include "features/uebersicht/presentation/uebersicht_bausteine.h"
#include "features/uebersicht/presentation/uebersicht_teile.h"

#include <QBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace quorvel::uebersicht {

namespace {

constexpr int kachelnAbstand = 12;
constexpr int trendPx = 12;
constexpr int vorKurve = 10;
constexpr int nachGrosserZahl = 8;
constexpr int zumietungenGezeigt = 4;

// The content of a tile: its parts one below the other.
QWidget *kachelSpalte(QVBoxLayout *&spalte)
{
    // Made without a parent: the builders return it and zeige() hands it to the tile. The layout
    // comes back through spalte, so the builder can go on adding parts.
    auto *w = new QWidget;
    spalte = new QVBoxLayout(w);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    return w;
}

// The monthly counts in the order of verlauf. projekteInhalt() reads the last one as this month
// and the one before it as the previous month, so the order must be kept.
QList<qint64> kachelZahlen(const Uebersicht &u)
{
    QList<qint64> zahlen;
    for (const VerlaufsPunkt &p : u.verlauf)
        zahlen.append(p.anzahl);
    return zahlen;
}

} // namespace

Kacheln::Kacheln(ProviderContainer &container, QWidget *parent) : QWidget(parent), m_wege(container)
{
    setObjectName(QStringLiteral("uebersicht-kacheln"));
    struct Vorgabe
    {
        const char *schluessel;
        QString titel;
        std::function<void()> onKlick;
    };
    // In the order of Art, because kachel() uses the enum value as index: Art::termine is 3 and
    // finds the fourth entry. The last two have no action of their own; there the list rows are
    // clickable instead.
    const Vorgabe vorgaben[] = {
        {"projekte", QStringLiteral("Projekte in Arbeit"), [this] { m_wege.geheZu(Bereich::projekte); }},
        {"technik", QStringLiteral("Technik frei"), [this] { m_wege.geheZu(Bereich::verfuegbarkeit); }},
        {"bedarfe", QStringLiteral("Bedarfe besetzt"), [this] { m_wege.geheZu(Bereich::projekte); }},
        {"termine", QStringLiteral("Als Nächstes"), {}},
        {"zumietungen", QStringLiteral("Zumietungen ohne Antwort"), {}},
    };
    for (int i = 0; i < 5; ++i) {
        m_kacheln[i] = new Kachel(vorgaben[i].titel, vorgaben[i].onKlick);
        m_kacheln[i]->setObjectName(QStringLiteral("uebersicht-kachel-") + QLatin1String(vorgaben[i].schluessel));
        // The row gives the widths by its shares, whatever the content would like.
        m_kacheln[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

    auto *spalte = new QVBoxLayout(this);
    // The gap below the tiles is their own margin, since the page's layout has no spacing and the
    // shortages that follow may be hidden.
    spalte->setContentsMargins(0, 0, 0, kachelnAbstand);
    spalte->setSpacing(kachelnAbstand);
    m_reihe1 = new QBoxLayout(QBoxLayout::TopToBottom);
    m_reihe1->setSpacing(kachelnAbstand);
    // The stretch factors are the width shares when wide: 1224 px less two gaps of 12 leave 1200,
    // which gives 500, 400 and 300, as long as no tile needs more as its minimum.
    m_reihe1->addWidget(m_kacheln[0], 5);
    m_reihe1->addWidget(m_kacheln[1], 4);
    m_reihe1->addWidget(m_kacheln[2], 3);
    m_reihe2 = new QBoxLayout(QBoxLayout::TopToBottom);
    m_reihe2->setSpacing(kachelnAbstand);
    m_reihe2->addWidget(m_kacheln[3], 7);
    m_reihe2->addWidget(m_kacheln[4], 5);
    spalte->addLayout(m_reihe1);
    spalte->addLayout(m_reihe2);
}

Kachel *Kacheln::kachel(Art art) const
{
    return m_kacheln[int(art)];
}

void Kacheln::setzeBreit(bool breit)
{
    m_breit = breit;
    const QBoxLayout::Direction richtung = breit ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    m_reihe1->setDirection(richtung);
    m_reihe2->setDirection(richtung);
}

// The limits belong to the better colour: 70 is green, 69 and 40 are amber, 39 is red.
QColor Kacheln::technikFarbe(qint64 prozent)
{
    if (prozent >= 70)
        return farbe::c(gruen);
    return farbe::c(prozent >= 40 ? bernstein : rot);
}

// Stricter than for the equipment, green needs everything filled: 100 is green, 99 and 60 are
// amber, 59 is red.
QColor Kacheln::bedarfeFarbe(qint64 prozent)
{
    if (prozent >= 100)
        return farbe::c(gruen);
    return farbe::c(prozent >= 60 ? bernstein : rot);
}

void Kacheln::zeige(const Uebersicht &u)
{
    // Null on the first call, so that every tile gets its content then.
    const Uebersicht *vorher = m_gezeigt ? &*m_gezeigt : nullptr;
    // gleich is worked out before the call, even when there is no earlier value. That is why each
    // comparison below starts with vorher &&.
    const auto neu = [&](Art art, bool gleich, QWidget *(Kacheln::*baue)(const Uebersicht &)) {
        if (!vorher || !gleich)
            kachel(art)->setzeInhalt((this->*baue)(u));
    };
    // Each comparison has to cover everything its builder reads. A builder that starts using
    // another field needs it here too, or its tile keeps showing the old figure.
    neu(Art::projekte,
        vorher && vorher->verlauf == u.verlauf && vorher->zahl(QStringLiteral("laufend")) == u.zahl(QStringLiteral("laufend")),
        &Kacheln::projekteInhalt);
    neu(Art::technik,
        vorher && vorher->materialProzent == u.materialProzent && vorher->materialFrei == u.materialFrei
            && vorher->materialGesamt == u.materialGesamt,
        &Kacheln::technikInhalt);
    neu(Art::bedarfe,
        vorher && vorher->personalProzent() == u.personalProzent()
            && vorher->zahl(QStringLiteral("offene_plaetze")) == u.zahl(QStringLiteral("offene_plaetze")),
        &Kacheln::bedarfeInhalt);
    // heute counts as well, because the rows show the distance to it: with the same appointments,
    // "morgen" has to become "heute" a day later.
    neu(Art::termine, vorher && vorher->termine == u.termine && vorher->heute == u.heute, &Kacheln::termineInhalt);
    neu(Art::zumietungen, vorher && vorher->zumietungen == u.zumietungen, &Kacheln::zumietungenInhalt);
    // Comes last, because vorher points into m_gezeigt; stored earlier, the new value would be
    // compared with itself and no tile would change.
    m_gezeigt = u;
}

QWidget *Kacheln::projekteInhalt(const Uebersicht &u)
{
    QVBoxLayout *spalte;
    QWidget *inhalt = kachelSpalte(spalte);
    const QList<qint64> zahlen = kachelZahlen(u);
    // A missing month counts as 0. With a single month of 3 projects the trend therefore reads "↑
    // 3 gegenüber Vormonat".
    const qint64 dieser = zahlen.isEmpty() ? 0 : zahlen.last();
    const qint64 voriger = zahlen.size() < 2 ? 0 : zahlen.at(zahlen.size() - 2);
    spalte->addWidget(new GrosseZahl(u.zahl(QStringLiteral("laufend")), QString::number(dieser) + QStringLiteral(" diesen Monat")));
    // 4 then 7 gives "↑ 3" in green, 7 then 4 gives "↓ 3" muted, and equal months give no line at
    // all. The arrow carries the sign, hence the absolute value.
    if (const qint64 d = dieser - voriger; d != 0) {
        const QString text = (d >= 1 ? QStringLiteral("↑ ") : QStringLiteral("↓ ")) + QString::number(std::abs(d))
            + QStringLiteral(" gegenüber Vormonat");
        auto *trend = textLabel(text, {thema::schrift(trendPx), farbe::c(d >= 1 ? gruen : gedaempft)});
        trend->setObjectName(QStringLiteral("uebersicht-trend"));
        spalte->addWidget(trend);
    }
    spalte->addSpacing(vorKurve);
    auto *kurve = new Kurve;
    kurve->setze(zahlen, farbe::c(primaer));
    spalte->addWidget(kurve);
    // At least 1, like the top of the curve's scale. The check for empty comes first, since
    // max_element would then return end(), which must not be dereferenced.
    const qint64 spitze = zahlen.isEmpty() ? 1 : std::max<qint64>(1, *std::max_element(zahlen.begin(), zahlen.end()));
    spalte->addWidget(new Fuss(QStringLiteral("Projekte je Monat, nach Nutzungsbeginn · Spitze ") + QString::number(spitze)));
    return inhalt;
}

QWidget *Kacheln::technikInhalt(const Uebersicht &u)
{
    QVBoxLayout *spalte;
    QWidget *inhalt = kachelSpalte(spalte);
    spalte->addWidget(new Ring(u.materialProzent, technikFarbe(u.materialProzent)), 0, Qt::AlignLeft);
    spalte->addWidget(new Fuss(QString::number(u.materialFrei) + QStringLiteral(" von ") + QString::number(u.materialGesamt)
                               + QStringLiteral(" Stück, nächste sieben Tage")));
    return inhalt;
}

QWidget *Kacheln::bedarfeInhalt(const Uebersicht &u)
{
    QVBoxLayout *spalte;
    QWidget *inhalt = kachelSpalte(spalte);
    const int prozent = u.personalProzent();
    spalte->addWidget(new Ring(prozent, bedarfeFarbe(prozent)), 0, Qt::AlignLeft);
    const qint64 offen = u.zahl(QStringLiteral("offene_plaetze"));
    // With open places the count goes in as the amber prefix, the second argument, so 3 reads "3
    // noch offen · nächste 30 Tage". Zero or less takes the plain text without a prefix.
    if (offen < 1)
        spalte->addWidget(new Fuss(QStringLiteral("alles besetzt · nächste 30 Tage")));
    else
        spalte->addWidget(new Fuss(QStringLiteral(" · nächste 30 Tage"), QString::number(offen) + QStringLiteral(" noch offen")));
    return inhalt;
}

QWidget *Kacheln::termineInhalt(const Uebersicht &u)
{
    QVBoxLayout *spalte;
    QWidget *inhalt = kachelSpalte(spalte);
    if (u.termine.isEmpty()) {
        spalte->addWidget(leer(QStringLiteral("In den nächsten zwei Wochen steht nichts im Kalender."),
                               QStringLiteral("uebersicht-termine-leer")));
        return inhalt;
    }
    for (qsizetype i = 0; i < u.termine.size(); ++i) {
        const Termin &t = u.termine.at(i);
        // Reads like "Di 05.03."; trimming drops the blank when tagMonatText() returns nothing.
        const QString oben = (wochentagKurz(t.tag) + u' ' + tagMonatText(t.tag)).trimmed();
        // The action keeps its own copy of the id, as t refers into the value passed in, which
        // need not live until the click. Only the kind "Projekt" gets an accent; other badges stay
        // muted.
        auto *eintrag = new ListenEintrag(
            {.datum = std::pair(oben, abstandText(u.heute, t.tag)),
             .titel = t.was,
             .untertitel = t.projekt,
             .marke = t.art,
             .akzent = t.art == u"Projekt" ? std::optional(farbe::c(primaer)) : std::nullopt,
             .onKlick = [this, id = t.id] { m_wege.oeffneProjekt(id); }});
        eintrag->setObjectName(QStringLiteral("uebersicht-termin-%1").arg(i));
        spalte->addWidget(eintrag);
    }
    return inhalt;
}

QWidget *Kacheln::zumietungenInhalt(const Uebersicht &u)
{
    QVBoxLayout *spalte;
    QWidget *inhalt = kachelSpalte(spalte);
    const qsizetype n = u.zumietungen.size();
    spalte->addWidget(new GrosseZahl(n, n == 1 ? QStringLiteral("Anfrage läuft") : QStringLiteral("Anfragen laufen")));
    spalte->addSpacing(nachGrosserZahl);
    if (n == 0) {
        spalte->addWidget(leer(QStringLiteral("Nichts offen – alle Anfragen sind beantwortet."),
                               QStringLiteral("uebersicht-zumietungen-leer")));
        return inhalt;
    }
    // The figure above counts all requests, the list stops at four: 7 open ones show "7 Anfragen
    // laufen" over the first four rows.
    for (qsizetype i = 0; i < std::min<qsizetype>(n, zumietungenGezeigt); ++i) {
        const OffeneZumietung &z = u.zumietungen.at(i);
        auto *eintrag = new ListenEintrag({.titel = z.position,
                                           .untertitel = z.lieferant + QStringLiteral(" · ") + z.number,
                                           .marke = QStringLiteral("seit ") + tagMonatText(z.requestedAt),
                                           .akzent = farbe::c(bernstein),
                                           .onKlick = [this, pid = z.pid] { m_wege.zeigeKosten(pid); }});
        eintrag->setObjectName(QStringLiteral("uebersicht-zumietung-%1").arg(i));
        spalte->addWidget(eintrag);
    }
    return inhalt;
}

} // namespace quorvel::uebersicht
