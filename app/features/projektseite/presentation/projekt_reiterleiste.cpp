/*
 * Works out which project tabs to show and with which counts, and keeps the strip in step with
 * them. Some counts come with the project detail, the others from providers whose callbacks write
 * into m_lage. Each change, from zeige or a callback, ends in aktualisiere, which computes the
 * full list anew through reiterEintraege and touches the strip when the list differs. A click is
 * passed to the navigation provider; the strip does not move its own mark.
 */
#include "projekt_reiterleiste.h"

#include "core/providers/beobachten.h"
#include "core/ui/reiterleiste.h"
#include "features/auth/presentation/auth_providers.h"
#include "features/nachtraege/presentation/nachtrag_providers.h"
#include "features/postfach/presentation/postfach_providers.h"
#include "features/schaltplan/presentation/schaltplan_providers.h"
#include "features/venues/presentation/venue_providers.h"
#include "navigation/navigationcontroller.h"

#include <QVBoxLayout>

namespace quorvel {

namespace projekt_seite {

// Depends on its two arguments alone and changes nothing outside, so it can be called for any mix
// of rights and counts without a widget.
QList<ReiterEintrag> reiterEintraege(const ProjektDetail &d, const ReiterLage &lage)
{
    QList<ReiterEintrag> eintraege;
    for (const ReiterDaten &daten : reiterListe) {
        ReiterEintrag e{daten.reiter, std::nullopt, false};
        switch (daten.reiter) {
        case Reiter::positionen:
            e.zahl = d.positionen;
            break;
        case Reiter::zeitplan:
            e.zahl = d.zeitplan;
            e.achtung = d.zeitplanSpaet;
            break;
        case Reiter::venues:
            // Inside the switch, continue moves the loop on to the next tab and skips the append
            // below, so the tab is left out; break would keep it.
            if (!lage.venues)
                continue;
            e.zahl = lage.venuesZahl;
            break;
        case Reiter::personal:
            e.zahl = d.plaetze;
            // The count is all places, the mark depends on the open ones: 5 places with 2 open
            // show a marked 5, not a 2.
            e.achtung = d.plaetzeOffen > 0;
            break;
        case Reiter::belege:
            e.zahl = d.belege;
            break;
        case Reiter::unterlagen:
            e.zahl = d.unterlagen;
            break;
        case Reiter::schaltplaene:
            if (!lage.schaltplaene)
                continue;
            e.zahl = lage.schaltplaeneZahl;
            break;
        case Reiter::postfach:
            e.zahl = lage.postfachZahl;
            break;
        case Reiter::nachberechnen:
            if (!lage.nachberechnen)
                continue;
            // The tab may be visible before its count is known; it then appears without a number.
            if (lage.nachtragLage) {
                e.zahl = lage.nachtragLage->zahl;
                e.achtung = lage.nachtragLage->achtung;
            }
            break;
        case Reiter::zoll:
            break;
        }
        // A tab without a count shows no mark either.
        if (e.zahl && *e.zahl < 1)
            e.zahl.reset();
        if (!e.zahl)
            e.achtung = false;
        eintraege.append(e);
    }
    return eintraege;
}

} // namespace projekt_seite

ProjektReiterleiste::ProjektReiterleiste(const ProjektDetail &detail, Reiter aktiv, QWidget *parent,
                                         ProviderContainer &container)
    : QWidget(parent), m_container(container), m_detail(detail), m_aktiv(aktiv)
{
    setObjectName(QStringLiteral("projekt-reiterleiste"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Starts empty with no active tab, but has to exist before the watches below, whose callbacks
    // reach it through aktualisiere.
    m_leiste = new ReiterLeiste({}, {}, -1, [this](int index) {
        // The index counts the tabs shown, not the values of Reiter, so it is looked up in
        // m_eintraege, the list last handed to the strip. The two must therefore change together.
        if (index >= 0 && index < m_eintraege.size())
            m_container.read(navigationProvider.notifier()).waehleReiter(m_eintraege.at(index).reiter);
    });
    layout->addWidget(m_leiste);
    const qint64 id = detail.projekt.id;

    // Venues and patch plans are asked for only where the server and the user have them.
    beobachte(this, serverKenntProvider(QStringLiteral("venues.view")), [this, id](bool kennt) {
        m_lage.venues = kennt;
        // Drops the old number at once, so that it does not stand beside the tab until the new
        // watch delivers one.
        m_lage.venuesZahl.reset();
        // Ends the earlier inner watch before a new one starts. The pointer is nulled because it
        // stays unset when the server does not know venues, and the next call deletes it again.
        delete m_venuenAbo;
        m_venuenAbo = nullptr;
        if (kennt) {
            m_venuenAbo = new QObject(this);
            beobachte(m_venuenAbo, venues::projektVenuenProvider(id), [this](const AsyncValue<venues::ProjektVenuen> &wert) {
                // While loading, or after a failure without a value, the count is empty and the
                // tab stays without a number.
                m_lage.venuesZahl = wert.hasValue() ? std::optional<qint64>(wert.value().venues.size()) : std::nullopt;
                aktualisiere();
            }, m_container);
        }
        aktualisiere();
    }, m_container);
    beobachte(this, darfProvider(QStringLiteral("schaltplan.view")), [this, id](bool darf) {
        m_lage.schaltplaene = darf;
        m_lage.schaltplaeneZahl.reset();
        delete m_schaltplanAbo;
        m_schaltplanAbo = nullptr;
        if (darf) {
            m_schaltplanAbo = new QObject(this);
            beobachte(m_schaltplanAbo, schaltplanListeProvider, [this, id](const AsyncValue<SchaltplanListe> &wert) {
                // The watched list is not tied to a project, so the plans of this one are counted
                // out of it by id.
                m_lage.schaltplaeneZahl = wert.hasValue() ? std::optional<qint64>(wert.value().anzahlFuer(id)) : std::nullopt;
                aktualisiere();
            }, m_container);
        }
        aktualisiere();
    }, m_container);
    // Visibility and count of this tab come from separate providers and may arrive in either
    // order; a count that comes first waits in m_lage until the tab shows.
    beobachte(this, nachberechnenSichtbarProvider(id), [this](bool sichtbar) {
        m_lage.nachberechnen = sichtbar;
        aktualisiere();
    }, m_container);
    beobachte(this, nachtraegeLageProvider(id), [this](const std::optional<NachtragLage> &lage) {
        m_lage.nachtragLage = lage;
        aktualisiere();
    }, m_container);
    beobachte(this, postfachProvider(id), [this](const AsyncValue<Postfach> &postfach) {
        m_lage.postfachZahl = postfach.hasValue() ? std::optional<qint64>(postfach.value().anzahl) : std::nullopt;
        aktualisiere();
    }, m_container);
    // Fills the strip from the project's own counts without waiting for a provider. If a callback
    // has already done so, the comparison in aktualisiere ends this call early.
    aktualisiere();
}

void ProjektReiterleiste::zeige(const ProjektDetail &detail)
{
    m_detail = detail;
    aktualisiere();
}

void ProjektReiterleiste::aktualisiere()
{
    QList<projekt_seite::ReiterEintrag> neu = projekt_seite::reiterEintraege(m_detail, m_lage);
    // The comparison covers tab, count and mark, so a refresh that changes none of them leaves the
    // strip untouched.
    if (neu == m_eintraege && !m_eintraege.isEmpty())
        return;
    m_eintraege = std::move(neu);
    // The three lists run in parallel: position i in each belongs to m_eintraege.at(i).
    QStringList titel;
    QStringList schluessel;
    QList<std::optional<Plakette>> plaketten;
    int aktiv = -1;
    for (const projekt_seite::ReiterEintrag &e : std::as_const(m_eintraege)) {
        // Taken before the title is appended, so the size is this tab's position: with two titles
        // already in the list it is 2. If the page's tab has been left out, aktiv stays -1 and no
        // tab is marked.
        if (e.reiter == m_aktiv)
            aktiv = int(titel.size());
        titel.append(reiterLabel(e.reiter));
        schluessel.append(reiterDaten(e.reiter).schluessel.toString());
        plaketten.append(e.zahl ? std::optional<Plakette>(Plakette{e.achtung, QString::number(*e.zahl)}) : std::nullopt);
    }
    m_leiste->setze(titel, schluessel, aktiv, plaketten);
}

} // namespace quorvel
