/*
 * Turns articles into rows of the equipment table. spalten() lays down the columns and zellen()
 * builds the cells in the same order; zeilen() joins both with the id, a fingerprint and the click
 * action into the source of the row stack. Both sides depend on mitZeitraum, so zeilen() passes
 * the same value to each. bestandsZelle(), freiZelle() and unterzeile() work from the article
 * alone and decide which numbers and marks appear.
 */
#include "technik_zeile.h"

#include "katalog_seite.h"
#include "technik_bausteine.h"

#include "core/format.h"
#include "core/ui/flaechenmarken.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/listenkoerper.h"
#include "core/ui/schrift.h"
#include "core/ui/tabellenzeile.h"
#include "core/ui/thema.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quorvel::material::technikliste {

namespace {

// Cells stacked in one column, right-aligned or not.
QWidget *gestapelt(const QList<QWidget *> &teile, Qt::Alignment ausrichtung)
{
    auto *zelle = new QWidget;
    auto *spalte = new QVBoxLayout(zelle);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(2);
    // With an empty alignment a part fills the width of the column, as the article name does;
    // Qt::AlignRight leaves it at its own width on the right edge.
    for (QWidget *teil : teile)
        spalte->addWidget(teil, 0, ausrichtung);
    return zelle;
}

QWidget *grau(const QString &text, bool rechts)
{
    return new Zelle({.text = text, .rechts = rechts, .klein = true, .einzeilig = true});
}

// What decides a row's look; a kept row whose fingerprint is unchanged keeps its cells.
QByteArray abdruck(const Artikel &a, bool mitZeitraum, bool bearbeiten)
{
    // The two flags belong in here because they decide which cells a row has, not just their
    // content. With the period and without the edit right, the JSON is followed by "10". An
    // article without raw data gets an empty fingerprint.
    return a.roh.isEmpty() ? QByteArray() : JsonWert(a.roh).alsJson() + char('0' + mitZeitraum) + char('0' + bearbeiten);
}

// The order has to match spalten(); a cell added here needs its column there, under the same
// condition.
QList<QWidget *> zellen(const Artikel &a, bool mitZeitraum, const ZeilenAktionen &aktionen, ProviderContainer &container)
{
    // The click handlers outlive this call, so they hold a copy of the id and of the actions
    // instead of a reference to the article.
    const qint64 id = a.id;
    auto *name = new Zelle({.text = a.anzeige(), .fett = true, .einzeilig = true, .onTap = [aktionen, id] { aktionen.oeffne(id); }});
    name->setObjectName(QStringLiteral("artikel-name"));
    QList<QWidget *> teile{name};
    // unterzeile() returns null when there is nothing to report, and the name then stands alone.
    if (QWidget *unten = unterzeile(a))
        teile.append(unten);
    auto *artikel = gestapelt(teile, {});
    artikel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    QList<QWidget *> liste{
        new ArtikelBild(a.id, a.bild(), true, 40, 30, nullptr, container),
        artikel,
        grau(a.categoryName.value_or(format::strich.toString()), false),
        bestandsZelle(a),
    };
    if (mitZeitraum)
        liste.append(freiZelle(a));
    liste.append(new Zelle({.zahl = true, .text = format::euro(a.priceDay), .rechts = true, .einzeilig = true}));
    // Without the edit right bearbeite is an empty std::function, and calling that would throw, so
    // no button is built.
    if (aktionen.bearbeite)
        liste.append(katalog::bearbeitenKnopf([aktionen, id] { aktionen.bearbeite(id); }));
    return liste;
}

} // namespace

QList<Spalte> spalten(bool mitZeitraum)
{
    QList<Spalte> liste{
        {.breite = 52},
        {.titel = QStringLiteral("Artikel"), .flex = 4},
        {.titel = QStringLiteral("Kategorie"), .flex = 2},
        {.titel = QStringLiteral("Bestand"), .breite = 90, .rechts = true},
    };
    if (mitZeitraum)
        liste.append({.titel = QStringLiteral("Frei im Zeitraum"), .breite = 130, .rechts = true});
    liste.append({.titel = QStringLiteral("Tagespreis"), .breite = 110, .rechts = true});
    // This column exists with or without the edit right; zellen() puts a button into it only when
    // bearbeite is set.
    liste.append({.breite = 116, .rechts = true});
    return liste;
}

ZeilenStapel::Quelle zeilen(const QList<Artikel> &artikel, bool mitZeitraum, const ZeilenAktionen &aktionen,
                            ProviderContainer &container)
{
    // The callbacks below run after this function has returned. They copy the flag and the actions
    // but hold the container by pointer, so it must outlive the returned source.
    ProviderContainer *c = &container;
    return zeilenQuelle<Artikel>(
        artikel, QStringLiteral("artikel-"), spalten(mitZeitraum), [](const Artikel &a) { return a.id; },
        [mitZeitraum, aktionen](const Artikel &a) { return abdruck(a, mitZeitraum, bool(aktionen.bearbeite)); },
        [mitZeitraum, aktionen, c](const Artikel &a) {
            const qint64 id = a.id;
            return ZeilenInhalt{zellen(a, mitZeitraum, aktionen, *c), [aktionen, id] { aktionen.oeffne(id); }, !a.aktiv()};
        });
}

QWidget *bestandsZelle(const Artikel &a)
{
    QList<QWidget *> teile;
    // A missing count becomes a dash, while a real 0 stays "0".
    const auto zahl = [](const std::optional<qint64> &n) {
        return n ? QString::number(*n) : format::strich.toString();
    };
    // Subhire is tested first, so such an article shows the stock held at the supplier and never
    // the built-in count.
    if (a.isSubhire) {
        teile = {new Zelle({.zahl = true, .text = zahl(a.subhireStockQty), .rechts = true}), grau(QStringLiteral("Zumietung"), true)};
    } else if (a.bestandRoh() && a.verbaut() != 0) {
        // The condition has made sure that bestandRoh() holds a value before it is dereferenced.
        // With 10 in total and 3 built in, the second line reads "von 10 · 3 verbaut".
        teile = {new Zelle({.zahl = true, .text = zahl(a.bestandVerfuegbar()), .rechts = true}),
                 new Zelle({.text = QStringLiteral("von %1 · %2 verbaut").arg(*a.bestandRoh()).arg(a.verbaut()), .rechts = true,
                            .klein = true})};
    } else {
        // Also reached when something is built in but the total is unknown, as "von …" would have
        // no number.
        teile = {new Zelle({.zahl = true, .text = zahl(a.bestandVerfuegbar()), .rechts = true})};
    }
    auto *zelle = gestapelt(teile, Qt::AlignRight);
    zelle->setObjectName(QStringLiteral("artikel-bestand"));
    return zelle;
}

QWidget *freiZelle(const Artikel &a)
{
    // The own count wins as soon as it is known, even at 0: free 0 with subhireFree 5 shows a 0
    // without "Lieferant". The supplier's count steps in only when the own one is missing.
    const bool lieferant = !a.free && a.subhireFree;
    const std::optional<qint64> frei = a.free ? a.free : a.subhireFree;
    QWidget *zelle = nullptr;
    if (!frei) {
        zelle = gestapelt({grau(format::strich.toString(), true)}, Qt::AlignRight);
    } else {
        // Up to 0 is "err", 1 and 2 are "warn", from 3 on "ok". A negative count keeps its sign in
        // the mark.
        const QString art = *frei <= 0 ? QStringLiteral("err") : *frei <= 2 ? QStringLiteral("warn") : QStringLiteral("ok");
        auto *marke = new ArtMarke(QString::number(*frei), art);
        marke->setFont(thema::schrift(12.5));
        marke->setObjectName(QStringLiteral("frei-marke"));
        QList<QWidget *> teile{marke};
        if (lieferant)
            teile.append(grau(QStringLiteral("Lieferant"), true));
        zelle = gestapelt(teile, Qt::AlignRight);
        if (lieferant)
            zelle->setToolTip(QStringLiteral("beim Lieferanten frei"));
    }
    zelle->setObjectName(QStringLiteral("artikel-frei"));
    return zelle;
}

// Collects the short info and the marks in a fixed order. The caller must expect null.
QWidget *unterzeile(const Artikel &a)
{
    QList<QWidget *> teile;
    if (const QString info = a.kurzinfo(); !info.isEmpty())
        teile.append(textLabel(info, Schrift::klein()));
    const auto warn = QStringLiteral("warn");
    if (a.nichtEinsatzbereit() > 0)
        teile.append(new ArtMarke(QStringLiteral("%1 nicht einsatzbereit").arg(a.nichtEinsatzbereit()), warn));
    if (a.isSubhire)
        teile.append(new ArtMarke(QStringLiteral("Zumietung"), warn));
    if (a.unterMindestbestand())
        teile.append(new ArtMarke(QStringLiteral("unter Mindestbestand (%1)").arg(a.mindestbestand().value_or(0)), warn));
    if (a.pruefungFaellig() > 0)
        teile.append(new ArtMarke(format::anzahl(a.pruefungFaellig(), u"Prüfung", u"Prüfungen") + QStringLiteral(" fällig"), warn));
    if (a.verbaut() > 0)
        teile.append(new ArtMarke(QStringLiteral("%1 verbaut").arg(a.verbaut()), QStringLiteral("err")));
    if (a.kind == u"kit") {
        QString text = a.zusammengebaut() ? QStringLiteral("zusammengebaut") : QStringLiteral("wird aufgelöst");
        // A kit with 3 parts that is assembled reads "zusammengebaut · 3 Teile"; without parts the
        // count is left off.
        if (a.teile() >= 1)
            text += QStringLiteral(" · ") + format::anzahl(a.teile(), u"Teil", u"Teile");
        teile.append(new ArtMarke(text));
    }
    if (!a.aktiv())
        teile.append(new ArtMarke(QStringLiteral("stillgelegt")));
    // Any other value of netz gets no mark.
    if (a.netz == u"alle")
        teile.append(new ArtMarke(QStringLiteral("im Netz"), QStringLiteral("info")));
    else if (a.netz == u"partner")
        teile.append(new ArtMarke(QStringLiteral("im Netz (Partner)"), QStringLiteral("info")));
    // An empty widget would still take a place, and its spacing, in the column under the name.
    if (teile.isEmpty())
        return nullptr;
    auto *zeile = new QWidget;
    zeile->setObjectName(QStringLiteral("artikel-unterzeile"));
    auto *fluss = new FliessLayout(6, 4, zeile);
    for (QWidget *teil : teile)
        fluss->addWidget(teil);
    return zeile;
}

} // namespace quorvel::material::technikliste
