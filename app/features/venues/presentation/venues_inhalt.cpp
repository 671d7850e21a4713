/*
 * Builds the page with the list of venues: search, two filter boxes, the table with its paging
 * and, for users with the right, a button for a new venue. User input does not touch the table
 * directly: it reads the current filter, changes one part and stores it through setze. The list
 * arrives by way of venueListeProvider and ends in zeigeListe, which fills the table and remembers
 * the total for the title. The subscriptions stand at the end of the constructor because their
 * callbacks use the widgets made before.
 */
#include "venues_inhalt.h"

#include "venue_providers.h"
#include "venue_tabelle.h"

#include "core/format.h"
#include "core/providers/beobachten.h"
#include "core/ui/asyncview.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/haken.h"
#include "core/ui/knopf.h"
#include "core/ui/listenkoerper.h"
#include "core/ui/seitenkopf.h"
#include "core/ui/suchfeld.h"
#include "features/auth/presentation/auth_providers.h"
#include "navigation/navigationcontroller.h"

#include <QLineEdit>

namespace quorvel::venues {

namespace {

constexpr int suchBreite = 360;
// The search field may shrink to this width and grow up to suchBreite.
constexpr int suchBreiteSchmal = 220;
constexpr int filterAbstand = 16;

} // namespace

VenuesInhalt::VenuesInhalt(QWidget *parent, ProviderContainer &container) : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("bereich-venues"));
    m_kopf = new Seitenkopf(QStringLiteral("Venues"));

    // The field starts with the search in force, so that it shows it when the user comes back.
    const VenueFilter start = filter();
    m_suche = new SuchFeld({.text = start.suche, .label = QStringLiteral("Suche"),
                            .platzhalter = QStringLiteral("Name, Ort, Straße"), .mitAbstand = false},
                           [this](const QString &suche) {
                               // The filter is read afresh at the moment of typing, so choices
                               // made since the page was built are kept. The page goes back to 1
                               // because the new result may be shorter: someone on page 4 could
                               // otherwise ask for a page that no longer exists.
                               VenueFilter f = filter();
                               f.suche = suche;
                               f.seite = 1;
                               setze(f);
                           });
    m_suche->setObjectName(QStringLiteral("venue-suche-liste"));
    m_suche->einzeilig()->setAccessibleName(QStringLiteral("Suche"));
    m_ohnePosition = new Haken(QStringLiteral("Nur ohne Position"), start.ohnePosition, [this](bool an) {
        VenueFilter f = filter();
        f.ohnePosition = an;
        f.seite = 1;
        setze(f);
    });
    m_ohnePosition->setObjectName(QStringLiteral("venue-ohne-position"));
    m_stillgelegte = new Haken(QStringLiteral("stillgelegte zeigen"), start.stillgelegte, [this](bool an) {
        VenueFilter f = filter();
        f.stillgelegte = an;
        f.seite = 1;
        setze(f);
    });
    m_stillgelegte->setObjectName(QStringLiteral("venue-stillgelegte"));
    auto *filterzeile = new QWidget;
    auto *filterLayout = new FliessLayout(filterAbstand, 8, filterzeile);
    filterLayout->setContentsMargins(0, 0, 0, 0);
    filterLayout->setzeUntenBuendig(true);
    filterLayout->addWidget(breiteZwischen(m_suche, suchBreiteSchmal, suchBreite));
    filterLayout->addWidget(hakenKasten(m_ohnePosition));
    filterLayout->addWidget(hakenKasten(m_stillgelegte));

    // Part of the page from the start (so it goes with the page, also before a list came),
    // shown once the list has something to show.
    m_tabelle = new ListenKoerper([this](int seite) {
        // Paging changes the page alone; search and boxes stay in force.
        VenueFilter f = filter();
        f.seite = seite;
        setze(f);
    }, this);
    m_tabelle->hide();
    m_tabelle->setzeName(QStringLiteral("Venues"));
    m_tabelle->setzeBlaetternNurMoegliche(true);
    // The builder returns the same m_tabelle for each result instead of a new widget. The function
    // after the error text invalidates the provider, which makes it load again.
    auto *ansicht = new AsyncView<VenueSeite>(
        [this](const VenueSeite &seite, QWidget *) { return zeigeListe(seite); },
        QStringLiteral("Die Venues konnten nicht geladen werden."),
        [this] { m_container.invalidate(venueListeProvider); }, true);
    ansicht->setObjectName(QStringLiteral("venue-liste"));

    legeListenSeiteAn(this, m_kopf, filterzeile, ansicht);

    // The right is observed and not read once, so the button can come and go while the page is
    // open.
    beobachte(
        this, darfProvider(QStringLiteral("venues.edit")), [this](bool darf) { zeigeRecht(darf); }, container);
    // Brings the boxes in line when the filter is changed from elsewhere. The search field is not
    // written here and keeps what the user typed.
    beobachte(
        this, venueFilterProvider,
        [this](const VenueFilter &f) {
            m_ohnePosition->setzeAn(f.ohnePosition);
            m_stillgelegte->setzeAn(f.stillgelegte);
        },
        container);
    ansicht->beobachte(venueListeProvider, container);
}

VenueFilter VenuesInhalt::filter() const
{
    // Returns a copy, which the callers alter freely; nothing takes effect until it goes through
    // setze.
    return m_container.read(venueFilterProvider);
}

void VenuesInhalt::setze(const VenueFilter &filter)
{
    m_container.read(venueFilterProvider.notifier()).setze(filter);
}

NavigationController &VenuesInhalt::navigation() const
{
    return m_container.read(navigationProvider.notifier());
}

void VenuesInhalt::zeigeTitel()
{
    // m_gesamt is empty until the first list has come, and until then the title is the bare word
    // without a count.
    m_kopf->setzeTitel(m_gesamt ? format::anzahl(*m_gesamt, u"Venue", u"Venues") : QStringLiteral("Venues"));
}

void VenuesInhalt::zeigeRecht(bool darf)
{
    QList<QWidget *> knoepfe;
    if (darf) {
        // The button's callback keeps this reference, so the notifier has to outlive the button.
        NavigationController &nav = navigation();
        auto *neu = new Knopf({.text = QStringLiteral("Neue Venue"), .onPressed = [&nav] { nav.zeigeVenueFormular(); },
                               .art = KnopfArt::primaer});
        neu->setObjectName(QStringLiteral("venue-neu"));
        knoepfe.append(neu);
    }
    // The list is handed over even when it is empty, so that the header shows no button without
    // the right.
    m_kopf->setzeKnoepfe(knoepfe);
    zeigeTitel();
}

QWidget *VenuesInhalt::zeigeListe(const VenueSeite &seite)
{
    m_tabelle->show();
    // The total over all pages, not the number of rows on this one.
    m_gesamt = seite.gesamt;
    zeigeTitel();
    if (seite.venues.isEmpty()) {
        // Tells a search without hits from a stock without venues, by asking whether the filter
        // now in force narrows anything.
        m_tabelle->zeigeLeer(leerZustand(filter().eingeschraenkt() ? QStringLiteral("Keine Venues gefunden.")
                                                                    : QStringLiteral("Noch keine Venues angelegt.")));
        return m_tabelle;
    }
    NavigationController &nav = navigation();
    m_tabelle->zeigeTabelle(0, venue_tabelle::spalten(),
                            venue_tabelle::zeilen(seite.venues, [&nav](qint64 id) { nav.zeigeVenue(id); }));
    // Page and page count come from the answer and not from the filter, so they belong to the rows
    // shown.
    m_tabelle->setzeSeiten(seite.seite, seite.seiten);
    return m_tabelle;
}

} // namespace quorvel::venues
