/*
 * Builds sample widgets with fixed content and places them in the sections of a Kitbogen: a
 * project form, small fields and hour bars, a reply-to field, folding rows, a table of editable
 * cells and a paged project table. fuelleKitbogenTeil2 creates the sections in that order and
 * calls the two builder functions for the form and the project table, which can also be called on
 * their own. The project table draws its rows from one constant list of example projects, while
 * the other samples carry their values inline. Nothing is calculated or validated here: errors,
 * totals and counts are passed in as finished values. The one dependency that is replaced is the
 * sender provider, which must happen before the reply-to field is built.
 */
#include "kitbogen2.h"

#include "core/format.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/blaetterleiste.h"
#include "core/ui/datumfeld.h"
#include "core/ui/farben.h"
#include "core/ui/fehlerkasten.h"
#include "core/ui/feld.h"
#include "core/ui/karte.h"
#include "core/ui/kartentabelle.h"
#include "core/ui/klappzeile.h"
#include "core/ui/kleinfeld.h"
#include "core/ui/marke.h"
#include "core/ui/knopf.h"
#include "core/ui/reihe.h"
#include "core/ui/schrift.h"
#include "core/ui/stundenbalken.h"
#include "core/ui/tabelle.h"
#include "core/ui/tabellenfeld.h"
#include "core/ui/tabellenzeile.h"
#include "core/ui/zeilenstapel.h"
#include "core/ui/zeitraum.h"
#include "features/auth/presentation/absender_providers.h"
#include "features/auth/presentation/antwort_an.h"
#include "features/projekte/presentation/projekt_listen_inhalt.h"
#include "kitbogen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel::test {

namespace {

// One row of the sample project table. Text that is missing is an empty string, while a missing
// date is nullopt, and the table builder treats the two differently.
struct BeispielProjekt
{
    QString nummer;
    QString name;
    // When empty, the name cell gets no second line.
    QString ort;
    // When empty, the table shows format::strich in its place.
    QString kunde;
    // Either end of the period may be missing; both are handed on as they are to the measuring and
    // to the period cell.
    std::optional<QString> von;
    std::optional<QString> bis;
    QString status;
};

// The list is built on the first call and kept for the rest of the run, so the returned reference
// stays valid. The rows differ on purpose-relevant points: each has another status, P-2026-0044
// has neither place nor customer, P-2026-0045 has an end but no beginning, and P-2026-0046 runs
// across a month's end. Dropping one of these rows drops its case from the sample.
const QList<BeispielProjekt> &beispielProjekte()
{
    static const QList<BeispielProjekt> projekte = {
        {QStringLiteral("P-2026-0042"), QStringLiteral("Sommerfest Stadtwerke"), QStringLiteral("Rathausplatz, Kiel"),
         QStringLiteral("Stadtwerke Kiel GmbH"), QStringLiteral("2026-06-12"), QStringLiteral("2026-06-14"),
         QStringLiteral("bestaetigt")},
        {QStringLiteral("P-2026-0043"), QStringLiteral("Messestand Nordbau"), QStringLiteral("Holstenhallen, Neumünster"),
         QStringLiteral("Nordbau Messe GmbH"), QStringLiteral("2026-09-09"), QStringLiteral("2026-09-13"),
         QStringLiteral("angebot")},
        {QStringLiteral("P-2026-0044"), QStringLiteral("Firmenjubiläum 50 Jahre Hansen & Söhne"), QString(), QString(),
         QStringLiteral("2026-03-01"), QStringLiteral("2026-03-05"), QStringLiteral("option")},
        {QStringLiteral("P-2026-0045"), QStringLiteral("Konzert im Park"), QStringLiteral("Stadtpark, Bühne 2"),
         QStringLiteral("Kulturbüro der Stadt"), std::nullopt, QStringLiteral("2026-03-10"), QStringLiteral("konzept")},
        {QStringLiteral("P-2026-0046"), QStringLiteral("Produktpräsentation"), QStringLiteral("Werk 2, Halle B"),
         QStringLiteral("Meyer Werft"), QStringLiteral("2026-02-28"), QStringLiteral("2026-03-02"),
         QStringLiteral("kommissioniert")},
        {QStringLiteral("P-2026-0047"), QStringLiteral("Weihnachtsmarkt Beleuchtung"), QStringLiteral("Alter Markt"),
         QStringLiteral("Kiel-Marketing e. V."), QStringLiteral("2026-11-23"), QStringLiteral("2026-12-23"),
         QStringLiteral("abgesagt")},
    };
    return projekte;
}

// The columns of the project list, whose look the sample shows.
const QList<Spalte> &projektSpalten()
{
    // The reference is passed straight through, so the table follows the real project list's
    // columns; the cells built in baueTabellenBeispiel must keep matching them in number and
    // order.
    return ProjektListenInhalt::spalten();
}

// Stacks two widgets without a gap. unten may be null, which leaves a single line; the layout
// makes both widgets children of the returned one, which itself has no parent yet.
QWidget *zweiZeilen(QWidget *oben, QWidget *unten)
{
    auto *w = new QWidget;
    auto *spalte = new QVBoxLayout(w);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    spalte->addWidget(oben);
    if (unten)
        spalte->addWidget(unten);
    return w;
}

QWidget *knopfReihe(std::initializer_list<QWidget *> knoepfe)
{
    auto *w = new QWidget;
    auto *zeile = new QHBoxLayout(w);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(10);
    for (QWidget *k : knoepfe)
        zeile->addWidget(k);
    // The stretch takes up the spare width, so the buttons stay together on the left instead of
    // spreading over the row.
    zeile->addStretch(1);
    return w;
}

} // namespace

QWidget *baueFormularBeispiel()
{
    // An empty handler: pressing either button of the sample form does nothing.
    const auto nichts = [] {};
    auto *inhalt = new QWidget;
    auto *spalte = new QVBoxLayout(inhalt);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);

    // The messages are fixed text and do not come from the fields below, whose end date is in fact
    // empty.
    spalte->addWidget(new Fehlerkasten({QStringLiteral("Das Ende liegt vor dem Beginn."),
                                        QStringLiteral("Der Kunde ist gesperrt.")}));
    spalte->addWidget(new Reihe({
        new Feld({.text = QStringLiteral("Sommerfest Stadtwerke"), .label = QStringLiteral("Projektname"), .pflicht = true}),
        new Feld({.label = QStringLiteral("Projektnummer"), .platzhalter = QStringLiteral("wird vergeben"),
                  .hinweis = QStringLiteral("Leer lassen für die nächste freie Nummer.")}),
    }));
    // The customer value k-17 matches neither option (k-1, k-2), so this field shows a value
    // outside its list; the status value bestaetigt matches its second option.
    spalte->addWidget(new Reihe({
        new AuswahlFeld({.label = QStringLiteral("Kunde"),
                         .wert = QStringLiteral("k-17"),
                         .optionen = {{QStringLiteral("k-1"), QStringLiteral("Stadtwerke Kiel GmbH")},
                                      {QStringLiteral("k-2"), QStringLiteral("Nordbau Messe GmbH")}},
                         .pflicht = true,
                         .mitAbstand = true}),
        new AuswahlFeld({.label = QStringLiteral("Status"),
                         .wert = QStringLiteral("bestaetigt"),
                         .optionen = {{QStringLiteral("angebot"), QStringLiteral("Angebot")},
                                      {QStringLiteral("bestaetigt"), QStringLiteral("Bestätigt")}},
                         .mitAbstand = true}),
    }));
    // One date row is filled and one is empty, so both states stand side by side.
    spalte->addWidget(new Reihe({
        new DatumZeile(5, QStringLiteral("Beginn"), QStringLiteral("2026-06-12"), {}, true),
        new DatumZeile(5, QStringLiteral("Ende"), QString(), {}),
    }));
    // Hint and error are both set, so the sample covers a field that has the two at once. The
    // error is given as text, not found by checking the address.
    spalte->addWidget(new Feld({.text = QStringLiteral("kontakt@stadtwerke"),
                                .label = QStringLiteral("E-Mail für Rückfragen"),
                                .hinweis = QStringLiteral("Geht an alle, die am Projekt arbeiten."),
                                .fehler = QStringLiteral("Das ist keine vollständige E-Mail-Adresse.")}));
    // The text holds a line break, so it needs a field of several lines; its two lines fit the
    // three asked for.
    spalte->addWidget(new Feld({.text = QStringLiteral("Aufbau ab 7 Uhr, Strom vom Hausanschluss.\nAbbau am Sonntag."),
                                .label = QStringLiteral("Notiz"),
                                .hinweis = QStringLiteral("Nur intern sichtbar."),
                                .zeilen = 3}));
    spalte->addWidget(new Feld({.text = QStringLiteral("Kiel"), .label = QStringLiteral("Ort"), .gesperrt = true}));
    spalte->addWidget(knopfReihe({
        new Knopf({.text = QStringLiteral("Speichern"), .onPressed = nichts, .art = KnopfArt::primaer}),
        new Knopf({.text = QStringLiteral("Abbrechen"), .onPressed = nichts}),
    }));
    return new Karte({.titel = QStringLiteral("Projekt bearbeiten"), .kind = inhalt});
}

QWidget *baueTabellenBeispiel()
{
    const QList<BeispielProjekt> &projekte = beispielProjekte();
    QList<ZeitraumWerte> zeitraeume;
    for (const BeispielProjekt &p : projekte)
        zeitraeume.append({p.von, p.bis});
    // Measured over all periods before any row exists, because each row's period cell comes from
    // this one object; measuring row by row would lose the common alignment.
    const ZeitraumSpalte zeitraum = ZeitraumSpalte::messen(zeitraeume, Schrift::zahl());

    QList<QWidget *> zeilen;
    for (const BeispielProjekt &p : projekte) {
        auto *name = new Zelle({.text = p.name, .fett = true, .einzeilig = true});
        // Stays null for an empty place, which zweiZeilen accepts: P-2026-0044 shows its name
        // alone.
        Zelle *ort = p.ort.isEmpty() ? nullptr : new Zelle({.text = p.ort, .klein = true, .einzeilig = true});
        // The five cells stand in column order: number, name with place, customer, period, status.
        zeilen.append(new TabellenZeile(
            projektSpalten(),
            {new Nummer(p.nummer), zweiZeilen(name, ort),
             new Zelle({.text = p.kunde.isEmpty() ? format::strich.toString() : p.kunde, .klein = true, .einzeilig = true}),
             zeitraum.zelle(p.von, p.bis),
             new StatusMarke(format::statusText(p.status), marke::projektStatusArt(p.status))},
            [] {}));
    }
    auto *tabelle = new KartenTabelle(projektSpalten(), zeilen);
    auto *karte = new Karte({.ohneInnenabstand = true, .kind = tabelle});
    auto *seite = new QWidget;
    auto *spalte = new QVBoxLayout(seite);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    spalte->addWidget(karte);
    // The count and the pager's figures are fixed and independent of the six rows above, as on one
    // page of a longer list.
    auto *anzahl = textLabel(QStringLiteral("146 Projekte"), Schrift::klein());
    spalte->addWidget(anzahl);
    spalte->addWidget(new Blaetterleiste(1, 3, [](int) {}));
    return seite;
}

void fuelleKitbogenTeil2(Kitbogen &bogen)
{
    auto *formular = bogen.abschnitt(QStringLiteral("Formular"));
    formular->addWidget(baueFormularBeispiel());

    auto *klein = bogen.abschnitt(QStringLiteral("Kleine Felder und Stundenbalken"));
    auto *leiste = new QWidget;
    auto *zeile = new QHBoxLayout(leiste);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(8);
    // Only this field has a stretch factor, so it takes the width that the two fields after it
    // leave.
    zeile->addWidget(new KleinFeld({.platzhalter = QStringLiteral("Artikel suchen")}), 1);
    zeile->addWidget(new KleinFeld({.text = QStringLiteral("2"), .breite = 56, .rechts = true}));
    zeile->addWidget(new KleinAuswahl({.aktuell = 1,
                                       .optionen = {{1, QStringLiteral("Technik")}, {2, QStringLiteral("Dienstleistung")}},
                                       .breite = 150}));
    klein->addWidget(leiste);
    // The second pair ends on a smaller number than it starts with (1320 to 360), the case of a
    // span whose end lies below its beginning.
    for (const auto &[von, bis] : QList<std::pair<int, int>>{{480, 1020}, {1320, 360}}) {
        auto *balken = new StundenBalken({.von = von, .bis = bis});
        klein->addWidget(balken);
    }

    auto *antwortAn = bogen.abschnitt(QStringLiteral("Antworten an"));
    // Must run before the AntwortAnFeld below is built from the same proben(), so that it finds
    // this sample sender. The lambda captures nothing, so its coroutine depends on no local of
    // this function.
    bogen.proben().ueberschreibe(absenderProvider, [](Ref) -> QCoro::Task<std::optional<AbsenderInfo>> {
        AbsenderInfo info;
        info.anmeldeAdresse = QStringLiteral("katrin.lehmann@lichtundton.example");
        info.wirksam = info.anmeldeAdresse;
        info.vorgabe = QStringLiteral("ich");
        co_return info;
    });
    antwortAn->addWidget(new AntwortAnFeld(new AntwortAnWahl(&bogen), true, nullptr, bogen.proben()));

    auto *klappen = bogen.abschnitt(QStringLiteral("Klappzeilen"));
    // One row open and one closed, to show both states.
    for (const auto &[titel, offen] : {std::pair{QStringLiteral("0.1.1 – Schneller speichern"), true},
                                       std::pair{QStringLiteral("0.1.0 – Erste Fassung"), false}}) {
        auto *koerper = new QWidget;
        auto *punkte = new QVBoxLayout(koerper);
        punkte->addWidget(textLabel(QStringLiteral("· Projekte, Positionen und Speichern im Hintergrund."), Schrift::text()));
        // Hides the outer zeile, the layout of the small fields, inside this loop.
        auto *zeile = new Klappzeile(titel, koerper);
        zeile->setzeOffen(offen);
        klappen->addWidget(zeile);
    }

    auto *felder = bogen.abschnitt(QStringLiteral("Felder in Tabellenzeilen"));
    // Header and rows share this list, which keeps their cells in line. The fixed widths add up to
    // 258 (12 + 46 + 52 + 70 + 78); Bezeichnung has only a flex value and can take the rest.
    const QList<Spalte> positionen = {
        {.breite = 12},
        {.titel = QStringLiteral("Bezeichnung"), .flex = 1},
        {.titel = QStringLiteral("Menge"), .breite = 46, .rechts = true},
        {.titel = QStringLiteral("Einheit"), .breite = 52},
        {.titel = QStringLiteral("Einzel"), .breite = 70, .rechts = true},
        {.titel = QStringLiteral("Gesamt"), .breite = 78, .rechts = true},
    };
    // The positions table's own rows: compact header, 5 px inside the cells.
    auto *positionsTabelle = new QWidget;
    auto *stapel = new QVBoxLayout(positionsTabelle);
    stapel->setContentsMargins(0, 0, 0, 0);
    stapel->setSpacing(0);
    stapel->addWidget(new TabellenKopf(positionen, true));
    // Builds one row of six cells, one for each entry of positionen and in the same order. It
    // captures by reference and is therefore only usable within this function. fehler reaches the
    // unit price field alone.
    const auto positionsZeile = [&](const QString &name, const QString &menge, const QString &einzel,
                                    const QString &gesamt, bool fehler) {
        auto *z = new QWidget;
        auto *l = new ZellenLayout(positionen, QMargins(5, 4, 5, 4), z);
        // Fills the untitled first column; without it each following cell would move one column to
        // the left.
        l->fuegeZelleHinzu(new QWidget);
        l->fuegeZelleHinzu(new TabellenFeld({.text = name}));
        l->fuegeZelleHinzu(new TabellenFeld({.text = menge, .art = TabellenFeldArt::zahl, .ganzzahl = true}));
        l->fuegeZelleHinzu(new TabellenFeld({.text = QStringLiteral("Stk"), .art = TabellenFeldArt::einheit}));
        l->fuegeZelleHinzu(new TabellenFeld({.text = einzel, .art = TabellenFeldArt::zahl, .fehler = fehler}));
        l->fuegeZelleHinzu(new Zelle({.zahl = true, .text = gesamt, .rechts = true}));
        return z;
    };
    // The total is typed in to agree with the row: 8 × 120,00 gives 960,00.
    stapel->addWidget(positionsZeile(QStringLiteral("Line-Array K2"), QStringLiteral("8"), QStringLiteral("120,00"),
                                     QStringLiteral("960,00 €"), false));
    // The price 12,5,0 has two commas and is no number, so the row is flagged as faulty and shows
    // a dash for its total.
    stapel->addWidget(positionsZeile(QStringLiteral("Funkstrecke"), QStringLiteral("4"), QStringLiteral("12,5,0"),
                                     QStringLiteral("–"), true));
    felder->addWidget(new Karte({.ohneInnenabstand = true, .kind = positionsTabelle}));

    auto *tabelle = bogen.abschnitt(QStringLiteral("Kartentabelle"), 2);
    tabelle->addWidget(baueTabellenBeispiel());
}

} // namespace quorvel::test
