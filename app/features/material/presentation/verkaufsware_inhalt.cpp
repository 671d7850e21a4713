/*
 * Builds a page with a filter row above one table of sales articles, tied together through
 * providers rather than directly. A filter widget writes a new filter to its provider, and from
 * there the value flows back into the category field and the two boxes. A loaded list arrives
 * through the AsyncView in zeigeListe, which keeps it in m_liste, so that zeigeRecht can draw it
 * again for the current edit right without loading. The category field needs both the filter and
 * the loaded categories, which may arrive in either order.
 */
#include "verkaufsware_inhalt.h"

#include "katalog_seite.h"
#include "material_providers.h"
#include "technik_bausteine.h"

#include "core/format.h"
#include "core/ui/flaechenmarken.h"
#include "navigation/navigationcontroller.h"
#include "core/providers/beobachten.h"
#include "core/ui/asyncview.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/haken.h"
#include "core/ui/knopf.h"
#include "core/ui/listenkoerper.h"
#include "core/ui/schrift.h"
#include "core/ui/seitenkopf.h"
#include "core/ui/suchfeld.h"
#include "core/ui/tabellenzeile.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quorvel::material {

namespace {

const QList<Spalte> &verkaufSpalten()
{
    // Both the table and its row source get this list, so its order must match the order of the
    // cells built in zeigeListe. The last column has no title: it keeps its width of 116 for the
    // edit button, even when the right is missing and a row has only four cells.
    static const QList<Spalte> spalten{
        {.titel = QStringLiteral("Artikel"), .flex = 4},
        {.titel = QStringLiteral("Kategorie"), .flex = 2},
        {.titel = QStringLiteral("Bestand"), .breite = 90, .rechts = true},
        {.titel = QStringLiteral("Verkaufspreis"), .breite = 130, .rechts = true},
        {.breite = 116, .rechts = true},
    };
    return spalten;
}

// The name stands on top, the marks flow below it. The second line is created only when there is a
// mark: an active article with enough stock and no short info gets the name alone.
QWidget *artikelZelle(const Artikel &a, std::function<void()> oeffne)
{
    auto *zelle = new QWidget;
    auto *spalte = new QVBoxLayout(zelle);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(2);
    auto *name = new Zelle({.text = a.anzeige(), .fett = true, .einzeilig = true, .onTap = std::move(oeffne)});
    name->setObjectName(QStringLiteral("artikel-name"));
    spalte->addWidget(name);
    QList<QWidget *> marken;
    if (const QString info = a.kurzinfo(); !info.isEmpty())
        marken.append(textLabel(info, Schrift::klein()));
    if (a.unterMindestbestand())
        marken.append(new ArtMarke(QStringLiteral("unter Mindestbestand (%1)").arg(a.mindestbestand().value_or(0)), QStringLiteral("warn")));
    if (!a.aktiv())
        marken.append(new ArtMarke(QStringLiteral("stillgelegt")));
    if (!marken.isEmpty()) {
        auto *zeile = new QWidget;
        auto *fluss = new FliessLayout(6, 4, zeile);
        for (QWidget *m : marken)
            fluss->addWidget(m);
        spalte->addWidget(zeile);
    }
    return zelle;
}

// The imprint is the article's JSON plus one digit for the edit right. The digit is needed because
// the right decides whether the row has an edit button: the same article ends in 1 with the right
// and in 0 without it, although its JSON is equal.
QByteArray verkaufAbdruck(const Artikel &a, bool bearbeiten)
{
    return JsonWert(a.roh).alsJson() + (bearbeiten ? '1' : '0');
}

} // namespace

VerkaufswareInhalt::VerkaufswareInhalt(QWidget *parent, ProviderContainer &container)
    : KatalogSeite(QStringLiteral("verkaufsware-inhalt"), QStringLiteral("Verkaufsware"), container, parent)
{
    const VerkaufswareFilter filter = container.read(verkaufswareFilterProvider);
    m_kategorieImFilter = filter.kategorie;
    const auto setze = [this](const VerkaufswareFilter::Aenderung &aenderung) {
        // The filter is read anew for each change, not taken from the copy made at construction.
        // Ticking a box after typing a search word therefore changes the box's field and keeps the
        // word.
        const VerkaufswareFilter neu = m_container.read(verkaufswareFilterProvider).mit(aenderung);
        m_container.read(verkaufswareFilterProvider.notifier()).setze(neu);
    };
    auto *suche = new SuchFeld({.text = filter.suche, .label = QStringLiteral("Suche"),
                                .platzhalter = QStringLiteral("Name, Artikelnummer, Barcode"), .mitAbstand = false},
                               [setze](const QString &text) { setze({.suche = text}); });
    suche->setObjectName(QStringLiteral("verkauf-suche"));
    m_kategorie = katalog::kategorieFeld([setze](std::optional<qint64> kategorie) {
        // Clearing needs its own flag: an Aenderung with an empty kategorie looks just like one
        // that does not mention the category, such as {.suche = text}.
        setze(kategorie ? VerkaufswareFilter::Aenderung{.kategorie = kategorie}
                        : VerkaufswareFilter::Aenderung{.kategorieLoeschen = true});
    });
    m_kategorie->setObjectName(QStringLiteral("verkauf-kategorie"));
    m_knapp = new Haken(QStringLiteral("unter Mindestbestand"), filter.knapp, [setze](bool an) { setze({.knapp = an}); });
    m_knapp->setObjectName(QStringLiteral("verkauf-knapp"));
    m_stillgelegt = new Haken(QStringLiteral("stillgelegte zeigen"), filter.stillgelegte,
                              [setze](bool an) { setze({.stillgelegte = an}); });
    m_stillgelegt->setObjectName(QStringLiteral("verkauf-stillgelegt"));
    auto *filterzeile = new QWidget;
    auto *fluss = new FliessLayout(16, 10, filterzeile);
    fluss->setzeUntenBuendig(true);
    fluss->addWidget(breiteZwischen(suche, 200, 420));
    fluss->addWidget(breiteZwischen(m_kategorie, 180, 260));
    fluss->addWidget(hakenKasten(m_knapp));
    fluss->addWidget(hakenKasten(m_stillgelegt));

    // A retry invalidates only the list, so the filter stays as it was set.
    auto *ansicht = new AsyncView<VerkaufswareListe>(
        [this](const VerkaufswareListe &liste, QWidget *) { return zeigeListe(liste); },
        QStringLiteral("Die Verkaufsware konnte nicht geladen werden."),
        [this] { m_container.invalidate(verkaufswareListeProvider); });
    ansicht->setObjectName(QStringLiteral("verkauf-liste"));
    baue(filterzeile, ansicht);

    beobachte(
        this, verkaufswareFilterProvider,
        [this](const VerkaufswareFilter &f) {
            // Remembered because the categories may load after the filter; the observer below then
            // needs the id to select it.
            m_kategorieImFilter = f.kategorie;
            m_kategorie->setzeWert(katalog::kategorieWert(f.kategorie, m_kategorien));
            m_knapp->setzeAn(f.knapp);
            m_stillgelegt->setzeAn(f.stillgelegte);
        },
        container);
    beobachte(
        this, kategorienProvider,
        [this](const AsyncValue<QList<Kategorie>> &wert) {
            m_kategorien = katalog::kategorienVon(wert);
            // The options go in before the value, so that the value is set on a field that already
            // knows the new categories.
            m_kategorie->setzeOptionen(katalog::kategorieOptionen(m_kategorien));
            m_kategorie->setzeWert(katalog::kategorieWert(m_kategorieImFilter, m_kategorien));
        },
        container);
    ansicht->beobachte(verkaufswareListeProvider, container);
}

// Title, buttons and rows are all derived again here, since the buttons and the rows depend on the
// edit right. Before the first load there is no count to show and no list to draw.
void VerkaufswareInhalt::zeigeRecht()
{
    m_kopf->setzeTitel(m_liste ? QString::number(m_liste->artikel.size()) + QStringLiteral(" Verkaufsware")
                               : QStringLiteral("Verkaufsware"));
    QList<QWidget *> knoepfe{bereichKnopf(QStringLiteral("Technik"), Bereich::material, QStringLiteral("zur-technik"))};
    NavigationController &nav = navigation();
    // The lambda holds the controller itself by reference, so the controller must outlive the
    // button.
    if (bearbeiten())
        knoepfe.append(neuKnopf(QStringLiteral("Neue Verkaufsware"), QStringLiteral("neue-verkaufsware"),
                                [&nav] { nav.zeigeArtikelFormular(std::nullopt, false, QStringLiteral("sale")); }));
    m_kopf->setzeKnoepfe(knoepfe);
    if (m_liste)
        zeigeListe(*m_liste);
}

QWidget *VerkaufswareInhalt::zeigeListe(const VerkaufswareListe &liste)
{
    // Called from zeigeRecht, liste is the very value inside m_liste. Resetting m_liste before
    // this point would destroy the argument while it is still being read.
    m_liste = liste;
    m_kopf->setzeTitel(QString::number(liste.artikel.size()) + QStringLiteral(" Verkaufsware"));
    m_tabelle->show();
    NavigationController &navigation = this->navigation();
    // Two reasons for an empty list are told apart. If the portal does not know the price mode,
    // the text says so and the create button is left out even with the edit right; otherwise the
    // button depends on the right alone.
    if (liste.artikel.isEmpty()) {
        QWidget *anlegen = nullptr;
        if (liste.preisartBekannt && bearbeiten()) {
            anlegen = new TextKnopf(QStringLiteral("Die erste anlegen"), [&navigation] {
                navigation.zeigeArtikelFormular(std::nullopt, false, QStringLiteral("sale"));
            });
            anlegen->setObjectName(QStringLiteral("erste-anlegen"));
        }
        const QString text = liste.preisartBekannt
                                 ? QStringLiteral("Keine Verkaufsware gefunden.")
                                 : QStringLiteral("Dieses Portal kennt die Preisart «Verkauf» noch nicht. Bitte das Portal aktualisieren.");
        m_tabelle->zeigeLeer(leerZustand(
            text, anlegen,
            QStringLiteral("Verkaufsware sind Artikel mit der Preisart «Verkauf»: Menge × Verkaufspreis, ohne Tage und "
                           "Zeitraum. Die Preisart steht im Artikel unter «Preise».")));
        return m_tabelle;
    }
    // The right is fixed once for this list, so the imprint and the cells of a row agree on it.
    const bool darf = bearbeiten();
    ZeilenStapel::Quelle quelle = zeilenQuelle<Artikel>(
        liste.artikel, QStringLiteral("verkauf-"), verkaufSpalten(), [](const Artikel &a) { return a.id; },
        [darf](const Artikel &a) { return verkaufAbdruck(a, darf); },
        [darf, &navigation](const Artikel &a) {
            // The click handlers keep the id and not the article, whose reference is only good
            // during this call. Name and row share the same handler.
            const qint64 id = a.id;
            const auto oeffne = [&navigation, id] { navigation.zeigeArtikel(id); };
            // An unknown stock is shown as a dash, so that it cannot be mistaken for a stock of 0.
            const auto zahl = a.bestandVerfuegbar();
            QList<QWidget *> zellen{
                artikelZelle(a, oeffne),
                new Zelle({.text = a.categoryName.value_or(format::strich.toString()), .klein = true, .einzeilig = true}),
                new Zelle({.zahl = true, .text = zahl ? QString::number(*zahl) : format::strich.toString(), .rechts = true}),
                new Zelle({.zahl = true, .text = format::euro(a.priceSale), .rechts = true, .einzeilig = true}),
            };
            if (darf)
                zellen.append(katalog::bearbeitenKnopf([&navigation, id] { navigation.zeigeArtikelFormular(id); }));
            return ZeilenInhalt{zellen, oeffne, !a.aktiv()};
        });
    m_tabelle->zeigeTabelle(0, verkaufSpalten(), std::move(quelle));
    // The note is set on every filled list, also to an empty text: the table is reused, and the
    // note of an earlier, cut-off list would otherwise stay.
    m_tabelle->setzeNachsatz(liste.vollstaendig ? QString()
                                                : QStringLiteral("Die Materialliste ist sehr gross, die Suche wurde vorzeitig "
                                                                 "beendet. Mit einem Suchwort oder einer Kategorie wird sie enger."));
    return m_tabelle;
}

} // namespace quorvel::material
