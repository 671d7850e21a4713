/*
 * Builds the scrolling page that stacks a project's dispo, places, people, documents, venue
 * address and photos. The page is filled from the detail it is given and then watches that
 * project's detail, passing the sheet's file name, the contacts and the location on to the three
 * cards that need them; the others get just the project id and the container. The address helpers
 * read the raw project map, and the venue card uses them for its text and its route button.
 */
#include "unterlagen_inhalt.h"

#include "core/datei_oeffnen.h"
#include "core/einstellungen.h"
#include "core/parse.h"
#include "core/providers/beobachten.h"
#include "core/ui/aktion.h"
#include "core/ui/beschreibungsliste.h"
#include "core/ui/karte.h"
#include "core/ui/knopf.h"
#include "core/ui/rollseite.h"
#include "core/ui/schrift.h"
#include "dispo_karte.h"
#include "features/projekte/presentation/projekt_providers.h"
#include "features/unterlagen/presentation/fotos_karte.h"
#include "features/unterlagen/presentation/unterlagen_karte.h"
#include "features/venues/presentation/dispo_orte_karte.h"
#include "personen_karte.h"

#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr int ortLabelBreite = 110;
constexpr qreal ortLabelSchrift = 12.5;

// A missing or unusable value and one made of white space both end up as an empty string, so
// callers need only isEmpty.
QString einsatzortText(const JsonObjekt &projekt, const char *schluessel)
{
    return parse::asText(projekt[QLatin1String(schluessel)]).value_or(QString()).trimmed();
}

} // namespace

// Street, then postcode and city, without gaps for missing parts: "Hauptstr. 1" with no postcode
// and the city "Köln" gives "Hauptstr. 1, Köln". The venue's name stands in only when all three
// are empty; if that is missing too, the result is empty.
QString einsatzAdresse(const JsonObjekt &projekt)
{
    const QString strasse = einsatzortText(projekt, "location_address");
    const QString ort = (einsatzortText(projekt, "location_zip") + u' ' + einsatzortText(projekt, "location_city")).trimmed();
    QStringList teile;
    for (const QString &teil : {strasse, ort}) {
        if (!teil.isEmpty())
            teile.append(teil);
    }
    if (teile.isEmpty())
        return einsatzortText(projekt, "location");
    return teile.join(QStringLiteral(", "));
}

// Unset when there is nothing to navigate to. A bare venue name is enough for a link, because
// einsatzAdresse falls back to it.
std::optional<QString> routeUrl(const JsonObjekt &projekt)
{
    const QString adresse = einsatzAdresse(projekt);
    if (adresse.isEmpty())
        return std::nullopt;
    // Every character outside the unreserved set is escaped, as a URI component is.
    const QByteArray ziel = QUrl::toPercentEncoding(adresse);
    // The encoded address is plain ASCII, so fromLatin1 loses nothing: "1, Köln" becomes
    // "1%2C%20K%C3%B6ln".
    return QString(einstellungen::kartenDienst) + QStringLiteral("/maps/dir/?api=1&destination=") + QString::fromLatin1(ziel);
}

// Creates the fixed parts once. Values, link and the choice between button and hint come from
// zeige, which has to be called before the card shows anything useful.
EinsatzortKarte::EinsatzortKarte(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("EinsatzortKarte"));
    m_werte = new Beschreibungsliste;
    m_werte->setzeBeschriftung(ortLabelBreite, ortLabelSchrift);
    auto *karte = new Karte({.titel = QStringLiteral("Einsatzort"), .kind = m_werte});
    m_route = new Knopf({.text = QStringLiteral("Route öffnen"), .onPressed = [this] {
        // The link is read at the time of the press and copied, so a later zeige can replace m_url
        // while the map is still being opened.
        if (m_url)
            m_scope.starte([this, url = *m_url] { return _route(url); });
    }});
    m_route->setObjectName(QStringLiteral("einsatzort-route"));
    m_route->setContentsMargins(0, 10, 0, 0);
    karte->inhalt()->addSpacing(10);
    karte->inhalt()->addWidget(m_route, 0, Qt::AlignLeft);
    m_ohneRoute = absatz(QStringLiteral("Tragt unter Projektdaten eine Anschrift ein, dann bekommt die Crew hier und im "
                                        "Portal einen Routenknopf."),
                         Schrift::klein(), QStringLiteral("einsatzort-ohne-route"));
    karte->inhalt()->addWidget(m_ohneRoute);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(karte);
}

// Can be called for each newer project: the entries are replaced as a whole. With only a venue
// name, that name appears under both "Ort" and "Anschrift".
void EinsatzortKarte::zeige(const Projekt &projekt)
{
    const QString ort = einsatzortText(projekt.roh, "location");
    const QString adresse = einsatzAdresse(projekt.roh);
    const QString hinweise = einsatzortText(projekt.roh, "location_info");
    QWidget *anschrift = nullptr;
    if (adresse.isEmpty()) {
        anschrift = textLabel(QStringLiteral("nicht hinterlegt"), Schrift::klein());
    } else {
        anschrift = Beschreibungsliste::text(adresse);
    }
    anschrift->setObjectName(QStringLiteral("einsatzort-anschrift"));
    QList<BeschreibungsEintrag> zeilen{{QStringLiteral("Ort"), Beschreibungsliste::text(ort.isEmpty() ? QStringLiteral("–") : ort)},
                                       {QStringLiteral("Anschrift"), anschrift}};
    if (!hinweise.isEmpty())
        zeilen.append({QStringLiteral("Hinweise"), Beschreibungsliste::text(hinweise)});
    m_werte->setzeEintraege(zeilen);
    m_url = routeUrl(projekt.roh);
    // Button and hint both depend on m_url, so exactly one of them is shown.
    m_route->setVisible(m_url.has_value());
    m_ohneRoute->setVisible(!m_url);
}

// A thrown error and a plain false lead to the same message for the user; the error is also logged
// and goes no further.
QCoro::Task<> EinsatzortKarte::_route(QString url)
{
    bool geoeffnet = false;
    try {
        geoeffnet = co_await datei_oeffnen::adresseOeffnen(url);
    } catch (const std::exception &e) {
        qCWarning(quorvelLog).noquote() << QStringLiteral("Route nicht geöffnet: ") + QString::fromUtf8(e.what());
    }
    if (!geoeffnet)
        aktion::melde(this, QStringLiteral("Die Karte liess sich nicht öffnen."));
}

// Number "1024" and name "Messe" give "Dispo-1024-Messe.pdf".
QString UnterlagenInhalt::blattName(const Projekt &projekt)
{
    return QStringLiteral("Dispo-") + projekt.number + u'-' + projekt.name + QStringLiteral(".pdf");
}

UnterlagenInhalt::UnterlagenInhalt(const ProjektDetail &detail, QWidget *parent, ProviderContainer &container)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("unterlagen-inhalt"));
    const qint64 projektId = detail.projekt.id;
    auto *innen = new QWidget;
    auto *spalte = new QVBoxLayout(innen);
    spalte->setContentsMargins(20, 16, 20, 24);
    spalte->setSpacing(0);
    m_dispo = new DispoKarte(projektId, blattName(detail.projekt), nullptr, container);
    spalte->addWidget(m_dispo);
    spalte->addWidget(new venues::DispoOrteKarte(projektId, nullptr, container));
    m_personen = new PersonenKarte(projektId, detail.kontakte, nullptr, container);
    spalte->addWidget(m_personen);
    spalte->addWidget(new unterlagen::UnterlagenKarte(projektId, nullptr, container));
    m_einsatzort = new EinsatzortKarte;
    // Filled straight from the given detail, so the card does not have to wait for the watcher
    // below.
    m_einsatzort->zeige(detail.projekt);
    spalte->addWidget(m_einsatzort);
    spalte->addWidget(new unterlagen::FotosKarte(projektId, nullptr, container));
    spalte->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new RollSeite(innen));

    beobachte(this, projektDetailProvider(projektId), [this](const AsyncValue<ProjektDetail> &wert) {
        // While no value is there, the cards keep what they show.
        if (!wert.hasValue())
            return;
        m_dispo->setzeDateiname(blattName(wert.value().projekt));
        // PersonenKarte decides for itself whether its rows are replaced, so passing on an
        // unchanged list does not disturb someone who is typing.
        m_personen->setzeKontakte(wert.value().kontakte);
        m_einsatzort->zeige(wert.value().projekt);
    }, container);
}

} // namespace quorvel
