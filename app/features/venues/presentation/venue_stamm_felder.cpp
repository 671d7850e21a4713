/*
 * Builds three groups of form fields for a venue's master data: the address with the country list,
 * the two notes, and the position switch with its coordinates. Typed texts belong to the
 * TextSteuerung each field was made for, while the country and the switch are pulled from the
 * controller by zeige, so a change made to them elsewhere shows after a call of zeige. The
 * controls sit in Sperre wrappers, and setzeNurLesen passes the lock on to these. The controller
 * must exist while VenueStammFelder and GeoSchalter are built; later they hold it weakly, and
 * their zeige does nothing once it is gone.
 */
#include "venue_stamm_felder.h"

#include "venue_bausteine.h"
#include "venue_providers.h"
#include "venue_stamm_steuerung.h"

#include "core/providers/beobachten.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/feld.h"
#include "core/ui/haken.h"
#include "core/ui/reihe.h"
#include "features/venues/models/venue_pruefung.h"

#include <QVBoxLayout>

namespace quorvel::venues {

namespace {

// Both notes take their height and length limit from these two constants, so the fields side by
// side stay alike.
constexpr int notizZeilen = 4;
constexpr int notizHoechstens = 5000;


// The entry without a country comes first and the countries follow in the order given, so 3
// countries make 4 options. It is used for the built-in list and the server's list alike, which
// keeps that entry in place when one replaces the other.
QList<AuswahlOption> landOptionen(const QList<Land> &laender)
{
    QList<AuswahlOption> optionen{{QString(), QStringLiteral("— kein Land / Inland —")}};
    for (const Land &l : laender)
        optionen.append({l.code, l.name});
    return optionen;
}

} // namespace

VenueStammFelder::VenueStammFelder(VenueStammSteuerung *steuerung, std::function<void(const QString &)> beiLand,
                                   bool nurLesen, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_steuerung(steuerung), m_container(container)
{
    setObjectName(QStringLiteral("venue-stammfelder"));
    auto *name = feldFuer(steuerung->name(), {.label = QStringLiteral("Name"), .max = VenueStammSteuerung::nameHoechstens,
                                              .pflicht = true});
    name->setObjectName(QStringLiteral("venue-name"));
    auto *telefon = feldFuer(steuerung->phone(), {.label = QStringLiteral("Telefon"),
                                                  .max = VenueStammSteuerung::telefonHoechstens});
    telefon->setObjectName(QStringLiteral("venue-telefon"));
    auto *strasse = feldFuer(steuerung->street(), {.label = QStringLiteral("Anschrift (Straße, Nr.)"),
                                                   .max = VenueStammSteuerung::strasseHoechstens});
    strasse->setObjectName(QStringLiteral("venue-strasse"));
    auto *plz = feldFuer(steuerung->zip(), {.label = QStringLiteral("PLZ"), .max = VenueStammSteuerung::plzHoechstens});
    plz->setObjectName(QStringLiteral("venue-plz"));
    auto *ort = feldFuer(steuerung->city(), {.label = QStringLiteral("Ort"), .max = VenueStammSteuerung::ortHoechstens});
    ort->setObjectName(QStringLiteral("venue-ort"));

    auto *erste = new Reihe({name, telefon});
    erste->setzeAnteile({3, 2});
    auto *zweite = new Reihe({strasse, plz, ort});
    // One share for each field, in the order of the row: the street takes 4 of 7 shares, the
    // postcode 1 and the town 2.
    zweite->setzeAnteile({4, 1, 2});

    // landName supplies a name for the stored code, so that a country the option list lacks need
    // not appear as a bare code.
    m_land = new AuswahlFeld({.label = QStringLiteral("Land"),
                              .wert = steuerung->country(),
                              .optionen = landOptionen(venue_pruefung::eingebauteLaender()),
                              .onChanged = std::move(beiLand),
                              .mitAbstand = true,
                              .unbekanntText = venue_pruefung::landName(steuerung->country())});
    m_land->setObjectName(QStringLiteral("venue-land"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The casts give the braced list one element type; pointers to Reihe and AuswahlFeld side by
    // side would not deduce. Adding a wrapper to the layout makes this widget its parent, so
    // m_sperren refers to the wrappers without owning them.
    for (QWidget *teil : {static_cast<QWidget *>(erste), static_cast<QWidget *>(zweite), static_cast<QWidget *>(m_land)}) {
        auto *sperre = new Sperre(nurLesen, teil);
        m_sperren.append(sperre);
        layout->addWidget(sperre);
    }

    // Until the server's countries are there, the built-in ones stand in their place.
    beobachte(
        this, venueLaenderProvider,
        [this](const AsyncValue<QList<Land>> &laender) {
            // A loading or failed state without a value changes nothing, so the options shown last
            // stay in the list.
            if (laender.hasValue())
                m_land->setzeOptionen(landOptionen(laender.value()));
        },
        container);
}

void VenueStammFelder::zeige()
{
    // The QPointer turns null when the controller is destroyed before this widget.
    if (!m_steuerung)
        return;
    const QString code = m_steuerung->country();
    // The name for an unlisted code is set before the value, so that the new code never meets the
    // name of the previous one.
    m_land->setzeUnbekanntText(venue_pruefung::landName(code));
    m_land->setzeWert(code);
}

void VenueStammFelder::setzeNurLesen(bool nurLesen)
{
    // as_const keeps the range loop from detaching the shared list.
    for (Sperre *sperre : std::as_const(m_sperren))
        sperre->setzeGesperrt(nurLesen);
}

BesonderheitenFelder::BesonderheitenFelder(TextSteuerung *zufahrt, TextSteuerung *hinweise, bool nurLesen,
                                           QWidget *parent)
    : QWidget(parent)
{
    auto *zufahrtFeld = feldFuer(zufahrt, {.label = QStringLiteral("Zufahrt / Anlieferung"),
                                           .platzhalter = QStringLiteral("Zufahrt, Tore, Rampen, Ladezeiten"),
                                           .zeilen = notizZeilen,
                                           .max = notizHoechstens});
    zufahrtFeld->setObjectName(QStringLiteral("venue-zufahrt"));
    auto *hinweiseFeld = feldFuer(hinweise, {.label = QStringLiteral("Hinweise vor Ort"),
                                             .platzhalter = QStringLiteral("Schlüssel, Parken, Regeln des Hauses"),
                                             .zeilen = notizZeilen,
                                             .max = notizHoechstens});
    hinweiseFeld->setObjectName(QStringLiteral("venue-hinweise"));
    // Both notes share one wrapper, so a single call locks or frees them together.
    m_sperre = new Sperre(nurLesen, new Reihe({zufahrtFeld, hinweiseFeld}));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_sperre);
}

void BesonderheitenFelder::setzeNurLesen(bool nurLesen)
{
    m_sperre->setzeGesperrt(nurLesen);
}

GeoSchalter::GeoSchalter(VenueStammSteuerung *steuerung, std::function<void()> nachAenderung, QWidget *parent)
    : QWidget(parent), m_steuerung(steuerung)
{
    // The new state goes into the controller first, because zeige reads it back from there. The
    // host's callback comes last and so finds both the controller and this widget up to date;
    // setzeGeoAuto raises no signal that could tell the host instead.
    m_schalter = new Haken(QStringLiteral("Position automatisch aus der Anschrift bestimmen"), steuerung->geoAuto(),
                           [this, nachAenderung = std::move(nachAenderung)](bool an) {
                               if (!m_steuerung)
                                   return;
                               m_steuerung->setzeGeoAuto(an);
                               zeige();
                               if (nachAenderung)
                                   nachAenderung();
                           });
    m_schalter->setObjectName(QStringLiteral("venue-geo-auto"));
    auto *breite = feldFuer(steuerung->lat(), {.label = QStringLiteral("Breite"), .platzhalter = QStringLiteral("53,5436")});
    breite->setObjectName(QStringLiteral("venue-lat"));
    auto *laenge = feldFuer(steuerung->lng(), {.label = QStringLiteral("Länge"), .platzhalter = QStringLiteral("9,9937")});
    laenge->setObjectName(QStringLiteral("venue-lng"));
    m_koordinaten = new Reihe({breite, laenge});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    // The order matters: zeige hides the last wrapper and the alignment below is reset by index,
    // so the coordinates must stay second and last.
    for (QWidget *teil : {static_cast<QWidget *>(m_schalter), m_koordinaten}) {
        auto *sperre = new Sperre(false, teil);
        m_sperren.append(sperre);
        layout->addWidget(sperre, 0, Qt::AlignLeft);
    }
    // Left alignment would hold the coordinate row at its preferred width. Clearing it for item 1
    // lets that row fill the width, while the switch stays compact on the left.
    layout->itemAt(1)->setAlignment({});
    zeige();
}

void GeoSchalter::zeige()
{
    if (!m_steuerung)
        return;
    m_schalter->setzeAn(m_steuerung->geoAuto());
    // Hiding the row discards nothing: the typed coordinates stay in the controller and are there
    // again when the switch goes off. While it is on, nutzlast leaves them out.
    m_sperren.last()->setVisible(!m_steuerung->geoAuto());
}

void GeoSchalter::setzeNurLesen(bool nurLesen)
{
    // The coordinates are locked even while hidden, so they are already locked if they appear
    // later.
    for (Sperre *sperre : std::as_const(m_sperren))
        sperre->setzeGesperrt(nurLesen);
}

} // namespace quorvel::venues
