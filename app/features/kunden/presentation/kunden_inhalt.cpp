/*
 * Fills the list page and keeps it in step with the filter that its providers share. Search field,
 * box and pager don't load anything themselves: they write a new filter through setze(), the list
 * provider watching that filter fetches again, and the AsyncView passes the result to
 * zeigeListe(). Customers and suppliers run through the same code, and m_lieferanten picks the
 * providers and words by way of variante(). The title depends on m_gesamt, which stays empty until
 * a first list has come.
 */
#include "kunden_inhalt.h"

#include "kunden_providers.h"
#include "kunden_tabelle.h"

#include "core/format.h"
#include "core/providers/beobachten.h"
#include "core/ui/asyncview.h"
#include "core/ui/haken.h"
#include "core/ui/knopf.h"
#include "core/ui/listenkoerper.h"
#include "core/ui/seitenkopf.h"
#include "core/ui/suchfeld.h"
#include "features/auth/presentation/auth_providers.h"
#include "navigation/navigationcontroller.h"

#include <QHBoxLayout>
#include <QLineEdit>

namespace quorvel {

namespace {

// The words and providers of the two lists.
struct Variante
{
    const NotifierProvider<KundenFilterController> &filter;
    const FutureProvider<KundenSeite> &liste;
    QString mehrzahl;
    QString einzahl;
    QString neu;
};

// The two provider members are references to the global providers, so a Variante can be made
// wherever it is needed and its references stay valid after the temporary is gone.
Variante variante(bool lieferanten)
{
    if (lieferanten)
        return {lieferantenFilterProvider, lieferantenListeProvider, QStringLiteral("Lieferanten"), QStringLiteral("Lieferant"),
                QStringLiteral("Neuer Lieferant")};
    return {kundenFilterProvider, kundenListeProvider, QStringLiteral("Kunden"), QStringLiteral("Kunde"),
            QStringLiteral("Neuer Kunde")};
}

} // namespace

KundenInhalt::KundenInhalt(bool lieferanten, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container), m_lieferanten(lieferanten)
{
    const Variante v = variante(lieferanten);
    setObjectName(lieferanten ? QStringLiteral("bereich-lieferanten") : QStringLiteral("bereich-kunden"));
    m_kopf = new Seitenkopf(v.mehrzahl);

    // The field starts with the search in force, so that it shows it when the user comes back.
    const KundenFilter start = filter();
    // A new search goes back to page 1, because the page shown before, say 7, may not exist in the
    // new result. The state of the box is read from the filter at the moment of the call, not
    // taken from `start`, which is outdated after the first change.
    m_suche = new SuchFeld({.text = start.suche, .label = QStringLiteral("Suche"),
                            .platzhalter = QStringLiteral("Firma, Ort, E-Mail, Kundennummer"), .mitAbstand = false},
                           [this](const QString &suche) { setze({.seite = 1, .stillgelegte = filter().stillgelegte, .suche = suche}); });
    m_suche->setObjectName(QStringLiteral("kunden-suche"));
    m_suche->einzeilig()->setAccessibleName(QStringLiteral("Suche"));
    // The counterpart of the search callback: it keeps the search in force, and also starts at
    // page 1, since the number of pages changes with the deactivated records.
    m_stillgelegte = new Haken(QStringLiteral("stillgelegte zeigen"), start.stillgelegte, [this](bool an) {
        setze({.seite = 1, .stillgelegte = an, .suche = filter().suche});
    });
    m_stillgelegte->setObjectName(QStringLiteral("kunden-stillgelegte"));
    auto *filterzeile = new QWidget;
    auto *filterLayout = new QHBoxLayout(filterzeile);
    filterLayout->setContentsMargins(0, 0, 0, 0);
    filterLayout->setSpacing(16);
    filterLayout->addWidget(m_suche, 1, Qt::AlignBottom);
    filterLayout->addWidget(hakenKasten(m_stillgelegte), 0, Qt::AlignBottom);

    // Part of the page from the start (so it goes with the page, also before a list came),
    // shown once the list has something to show.
    m_tabelle = new ListenKoerper([this](int seite) {
        // Paging changes the page alone. Search and box must be copied over, as setze() replaces
        // the filter as a whole and a field left out would fall back to its default.
        const KundenFilter f = filter();
        setze({.seite = seite, .stillgelegte = f.stillgelegte, .suche = f.suche});
    }, this);
    m_tabelle->hide();
    m_tabelle->setzeName(v.mehrzahl);
    m_tabelle->setzeBlaetternNurMoegliche(true);
    // The builder ignores the widget it is offered, because zeigeListe() refills and returns the
    // one m_tabelle. The retry invalidates the list provider, which makes it fetch again with the
    // filter in force.
    auto *ansicht = new AsyncView<KundenSeite>(
        [this](const KundenSeite &seite, QWidget *) { return zeigeListe(seite); },
        QStringLiteral("Die ") + v.mehrzahl + QStringLiteral(" konnten nicht geladen werden."),
        [this] { m_container.invalidate(variante(m_lieferanten).liste); }, true);
    ansicht->setObjectName(QStringLiteral("kunden-liste"));

    legeListenSeiteAn(this, m_kopf, filterzeile, ansicht);

    // The observers are set up last: their callbacks use m_kopf, m_stillgelegte and m_tabelle,
    // which have no value before the assignments above.
    beobachte(
        this, darfProvider(QStringLiteral("customers.edit")), [this](bool darf) { zeigeRecht(darf); }, container);
    // Keeps the box right when the filter changes without a click on it, as when the controller
    // builds its state anew.
    beobachte(
        this, v.filter, [this](const KundenFilter &f) { m_stillgelegte->setzeAn(f.stillgelegte); }, container);
    ansicht->beobachte(v.liste, container);
}

KundenFilter KundenInhalt::filter() const
{
    return m_container.read(variante(m_lieferanten).filter);
}

void KundenInhalt::setze(const KundenFilter &filter)
{
    m_container.read(variante(m_lieferanten).filter.notifier()).setze(filter);
}

NavigationController &KundenInhalt::navigation() const
{
    return m_container.read(navigationProvider.notifier());
}

// Without a total the title is the bare plural. The optional is tested and not the number, so a
// total of 0 is still shown as a count.
void KundenInhalt::zeigeTitel()
{
    const Variante v = variante(m_lieferanten);
    m_kopf->setzeTitel(m_gesamt ? format::anzahl(*m_gesamt, v.einzahl, v.mehrzahl) : v.mehrzahl);
}

// Builds the button row from scratch for the current right. Without the right the list stays
// empty, which takes an earlier button away.
void KundenInhalt::zeigeRecht(bool darf)
{
    QList<QWidget *> knoepfe;
    if (darf) {
        // The button's callback holds the controller and the flag rather than `this`, so it needs
        // nothing from the page.
        NavigationController &nav = navigation();
        const bool lieferant = m_lieferanten;
        auto *neu = new Knopf({.text = variante(m_lieferanten).neu,
                               .onPressed = [&nav, lieferant] { nav.zeigeKundenFormular(std::nullopt, lieferant); },
                               .art = KnopfArt::primaer});
        neu->setObjectName(QStringLiteral("kunden-neu"));
        knoepfe.append(neu);
    }
    m_kopf->setzeKnoepfe(knoepfe);
    zeigeTitel();
}

// Runs for a loaded page of the list. Total and title are set before the check for an empty page,
// so that they are also right when nothing was found.
QWidget *KundenInhalt::zeigeListe(const KundenSeite &seite)
{
    m_tabelle->show();
    m_gesamt = seite.gesamt;
    zeigeTitel();
    if (seite.kunden.isEmpty()) {
        m_tabelle->zeigeLeer(leerZustand(QStringLiteral("Keine ") + variante(m_lieferanten).mehrzahl + QStringLiteral(" gefunden.")));
        return m_tabelle;
    }
    NavigationController &nav = navigation();
    m_tabelle->zeigeTabelle(0, kunden_tabelle::spalten(),
                            kunden_tabelle::zeilen(seite.kunden, [&nav](qint64 id) { nav.zeigeKunde(id); }));
    // The pager takes its numbers from the loaded page, not from the filter, so it matches the
    // rows on view.
    m_tabelle->setzeSeiten(seite.seite, seite.seiten);
    return m_tabelle;
}

} // namespace quorvel
