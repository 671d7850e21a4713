/*
 * Builds the page widget for a navigation target. seiteFuer picks the page by the target's type
 * and hands sidebar areas on to bereichSeite, which picks by the area's value; reiterSeiteFuer
 * does the same for the tabs inside the project page. The functions keep no state and create a new
 * widget on each call. They pass it no parent, so the caller has to put it into a layout or
 * otherwise own it. Platzhalterseite is the fallback page, which shows only a title.
 */
#include "seiten.h"

#include "navigation/navigationcontroller.h"

#include "core/providers/beobachten.h"
#include "core/ui/schrift.h"
#include "features/belege/presentation/beleg_screen.h"
#include "features/belege/presentation/belege_inhalt.h"
#include "features/belege/presentation/projekt_belege_inhalt.h"
#include "features/freelancer/presentation/freelancer_formular_screen.h"
#include "features/freelancer/presentation/freelancer_inhalt.h"
#include "features/freelancer/presentation/freelancer_screen.h"
#include "features/finanzen/presentation/finanzen_inhalt.h"
#include "features/kosten/presentation/kosten_screen.h"
#include "features/kunden/presentation/kunde_formular_screen.h"
#include "features/kunden/presentation/kunde_screen.h"
#include "features/kunden/presentation/kunden_inhalt.h"
#include "features/material/presentation/artikel_formular_screen.h"
#include "features/material/presentation/artikel_screen.h"
#include "features/material/presentation/dienstleistungen_inhalt.h"
#include "features/material/presentation/kategorien_inhalt.h"
#include "features/material/presentation/material_inhalt.h"
#include "features/material/presentation/verfuegbarkeit_inhalt.h"
#include "features/material/presentation/verkaufsware_inhalt.h"
#include "features/netz/presentation/netz_partner_inhalt.h"
#include "features/dispo/presentation/unterlagen_inhalt.h"
#include "features/nachtraege/presentation/nachberechnen_inhalt.h"
#include "features/nachtraege/presentation/nachtrag_screen.h"
#include "features/personal/presentation/bedarf_detail_screen.h"
#include "features/personal/presentation/personal_inhalt.h"
#include "features/postfach/presentation/postfach_inhalt.h"
#include "features/projektseite/presentation/projekt_formular_screen.h"
#include "features/projekte/presentation/projekt_liste.h"
#include "features/projektseite/presentation/projekt_screen.h"
#include "features/schaltplan/presentation/schaltplan_inhalt.h"
#include "features/schaltplan/presentation/schaltplan_reiter_inhalt.h"
#include "features/schaltplan/presentation/zoll_inhalt.h"
#include "features/stammdaten/presentation/gewerke_screen.h"
#include "features/venues/presentation/projekt_venues_inhalt.h"
#include "features/venues/presentation/venue_neu_screen.h"
#include "features/venues/presentation/venue_screen.h"
#include "features/venues/presentation/venues_inhalt.h"
#include "features/uebersicht/presentation/auswertung_inhalt.h"
#include "features/uebersicht/presentation/protokoll_inhalt.h"
#include "features/uebersicht/presentation/uebersicht_inhalt.h"
#include "features/verwaltung/presentation/benutzer_formular.h"
#include "features/verwaltung/presentation/briefkoepfe_inhalt.h"
#include "features/verwaltung/presentation/briefkopf_formular.h"
#include "features/verwaltung/presentation/benutzer_inhalt.h"
#include "features/verwaltung/presentation/einstellungen_inhalt.h"
#include "features/verwaltung/presentation/vorlage_formular.h"
#include "features/verwaltung/presentation/vorlagen_inhalt.h"
#include "features/zeitplan/presentation/zeitplan_inhalt.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quorvel {

namespace {

// Joins several lambdas into one object with an overloaded call operator, so that std::visit picks
// the lambda by the target's type. The using line is needed because a call operator inherited from
// several bases would otherwise be ambiguous.
template<class... F>
struct JeSeite : F...
{
    using F::operator()...;
};
// Lets the compiler work out the base classes from the lambdas in the braces, whose types cannot
// be written out.
template<class... F>
JeSeite(F...) -> JeSeite<F...>;

// Creates the placeholder for a target. The constructor names the widget "platzhalter"; a key that
// is not null replaces that name, and nullptr keeps it. Both texts are read as Latin-1, so other
// characters do not survive in them.
QWidget *seitePlatzhalter(const Ziel &ziel, const char *seite, const char *schluessel = nullptr)
{
    auto *w = new Platzhalterseite(ziel, QString::fromLatin1(seite));
    if (schluessel)
        w->setObjectName(QString::fromLatin1(schluessel));
    return w;
}

// The page of a sidebar area.
QWidget *bereichSeite(const BereichZiel &z)
{
    // Wraps the area in the general target type, which the placeholder after the switch expects.
    const Ziel ziel = z;
    // There is no default branch, so a compiler that checks enum switches can report an area added
    // to Bereich without a page here.
    switch (z.bereich) {
    case Bereich::uebersicht:
        return new UebersichtInhalt;
    case Bereich::projekte:
        return new ProjektListe;
    case Bereich::belege:
        return new BelegeInhalt;
    case Bereich::auswertung:
        return new AuswertungInhalt;
    case Bereich::verfuegbarkeit:
        return new material::VerfuegbarkeitInhalt;
    case Bereich::material:
        return new material::MaterialInhalt;
    case Bereich::kategorien:
        return new material::KategorienInhalt;
    case Bereich::dienstleistungen:
        return new material::DienstleistungenInhalt;
    case Bereich::verkaufsware:
        return new material::VerkaufswareInhalt;
    case Bereich::kunden:
        // Customers and suppliers share one page class; the flag is false for customers and true
        // for suppliers.
        return new KundenInhalt(false);
    case Bereich::lieferanten:
        return new KundenInhalt(true);
    case Bereich::venues:
        return new venues::VenuesInhalt;
    case Bereich::freelancer:
        return new FreelancerInhalt;
    case Bereich::schaltplan:
        return new SchaltplanInhalt;
    case Bereich::netz:
        return new NetzPartnerInhalt;
    case Bereich::finanzen:
        return new FinanzenInhalt;
    case Bereich::benutzer:
        return new BenutzerInhalt;
    case Bereich::vorlagen:
        return new VorlagenInhalt;
    case Bereich::briefkoepfe:
        return new BriefkoepfeInhalt;
    case Bereich::einstellungen:
        return new EinstellungenInhalt;
    case Bereich::protokoll:
        return new ProtokollInhalt;
    }
    // Reached only by a value that no case handles. The caller still gets a widget, never a null
    // pointer.
    return seitePlatzhalter(ziel, "UebersichtInhalt");
}

} // namespace

// Each target with the page that shows it; the page gets the target's fields in their order
// (BelegScreen only the document id, KundeFormularScreen the id and `lieferant`, …).
QWidget *seiteFuer(const Ziel &ziel)
{
    // The lambdas name QWidget * as their result because std::visit needs the same return type
    // from all of them, and each would otherwise return a pointer to its own page class. A new
    // target type that no lambda accepts stops the build here, so it has to get its page in this
    // list. The order of the lambdas does not matter, since overload resolution chooses by type.
    return std::visit(
        JeSeite{
            [](const BelegZiel &z) -> QWidget * { return new BelegScreen(z.id); },
            [](const BriefkopfFormZiel &z) -> QWidget * { return new BriefkopfFormularScreen(z.briefkopfId); },
            [](const VorlageFormZiel &z) -> QWidget * { return new VorlageFormularScreen(z.vorlageId); },
            [](const BenutzerFormZiel &z) -> QWidget * { return new BenutzerFormularScreen(z.benutzerId); },
            [](const VenueFormZiel &) -> QWidget * { return new venues::VenueNeuScreen; },
            [](const VenueZiel &z) -> QWidget * { return new venues::VenueScreen(z.id); },
            [](const KundeFormZiel &z) -> QWidget * { return new KundeFormularScreen(z.kundeId, z.lieferant); },
            [](const KundeZiel &z) -> QWidget * { return new KundeScreen(z.id); },
            [](const GewerkeZiel &) -> QWidget * { return new GewerkeScreen; },
            [](const FreelancerFormZiel &z) -> QWidget * { return new FreelancerFormularScreen(z.freelancerId); },
            [](const FreelancerZiel &z) -> QWidget * { return new FreelancerScreen(z.id); },
            [](const ArtikelFormZiel &z) -> QWidget * {
                // The id, the service flag and the price type are passed by position, so their
                // order has to match the constructor.
                return new material::ArtikelFormularScreen(z.artikelId, z.dienst, z.preisart);
            },
            [](const ArtikelZiel &z) -> QWidget * { return new material::ArtikelScreen(z.id); },
            [](const ProjektFormZiel &z) -> QWidget * { return new ProjektFormularScreen(z.projektId, z.kundeId); },
            [](const KostenZiel &z) -> QWidget * { return new kosten::KostenScreen(z.projektId); },
            [](const NachtragZiel &z) -> QWidget * { return new NachtragScreen(z.projektId, z.nachtragId); },
            [](const BedarfZiel &z) -> QWidget * { return new BedarfDetailScreen(z.projektId, z.bedarfId); },
            [](const ProjektZiel &z) -> QWidget * { return new ProjektScreen(z.projektId, z.reiter); },
            [](const BereichZiel &z) { return bereichSeite(z); },
        },
        ziel);
}

// The tabs of the project page that other features show, with the project's data.
QWidget *reiterSeiteFuer(Reiter reiter, const ProjektDetail &detail)
{
    // The tabs differ in what they take from the detail: some need only the project's id, others
    // single fields such as the reserved period or the location, the whole project, or the whole
    // detail. Values are handed over once, when the page is built; nothing here passes on a later
    // change of the detail.
    switch (reiter) {
    case Reiter::positionen: // the project page's own
        // Leaves the switch and ends at the empty widget below, so this function supplies no
        // content for the positions tab.
        break;
    case Reiter::zeitplan:
        return new ZeitplanInhalt(detail.projekt.id, detail.projekt.reserveStart, detail.projekt.reserveEnd);
    case Reiter::venues:
        return new venues::ProjektVenuesInhalt(detail.projekt.id, detail.projekt.location);
    case Reiter::personal:
        return new PersonalInhalt(detail.projekt);
    case Reiter::belege:
        return new ProjektBelegeInhalt(detail.projekt.id);
    case Reiter::unterlagen:
        return new UnterlagenInhalt(detail);
    case Reiter::schaltplaene:
        return new SchaltplanReiterInhalt(detail.projekt.id);
    case Reiter::postfach:
        return new PostfachInhalt(detail.projekt.id);
    case Reiter::nachberechnen:
        return new NachberechnenInhalt(detail.projekt.id);
    case Reiter::zoll:
        return new ZollInhalt(detail.projekt.id);
    }
    // An empty widget instead of nullptr, so the result can go into a layout without a check.
    return new QWidget;
}

// Starts with an empty title through the other constructor, which has to run first because it
// creates m_titel; the subscription then fills in the text.
Platzhalterseite::Platzhalterseite(const Ziel &ziel, const QString &seite, QWidget *parent)
    : Platzhalterseite(QString(), seite, parent)
{
    setAccessibleDescription(zielText(ziel));
    // The target is captured by value, because the reference passed in may be gone when a later
    // state arrives. The title is worked out anew for each state, as it can depend on the open
    // projects: a project's title changes once its tab is there.
    beobachte(this, navigationProvider, [this, ziel](const NavigationsStand &stand) {
        m_titel->setText(zielTitel(ziel, stand.offene));
    });
}

// The form with a fixed title: it subscribes to nothing, so the text stays as given unless the
// delegating constructor updates it.
Platzhalterseite::Platzhalterseite(const QString &titel, const QString &seite, QWidget *parent)
    : QWidget(parent), m_seite(seite)
{
    setObjectName(QStringLiteral("platzhalter"));
    m_titel = textLabel(titel, Schrift::titelGross());
    m_titel->setObjectName(QStringLiteral("platzhalter-titel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 24);
    layout->addWidget(m_titel);
    // Takes the remaining height, so the title stays at the top of the page.
    layout->addStretch(1);
}

} // namespace quorvel
