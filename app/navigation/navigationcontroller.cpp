/*
 * Keeps the page shown, the open project tabs and a back and forward history, and beside them a
 * short list of recently opened projects. The zeige methods wrap their ids in a Ziel and end in
 * the two-argument gehe, which appends to the history and notes the page in the tab of its
 * project. Tab and history operations build a new NavigationsStand from the current one and hand
 * it over with a single setState. Both notifiers use a NeuesKonto to start over when another user
 * signs in.
 */
#include "navigationcontroller.h"

#include "verlassenschutz.h"

#include "core/storage/storage_providers.h"
#include "features/projekte/models/projekt.h"

namespace quorvel {

const NotifierProvider<NavigationController> navigationProvider{QStringLiteral("navigation")};
const NotifierProvider<ZuletztGeoeffnet> zuletztGeoeffnetProvider{QStringLiteral("zuletztGeoeffnet")};

namespace {

// The tabs with `ziel` as last page of the tab of its project, if it has one.
QList<OffenesProjekt> navMerkeSeite(QList<OffenesProjekt> offene, const Ziel &ziel)
{
    const std::optional<qint64> projekt = zielProjekt(ziel);
    if (!projekt)
        return offene;
    for (OffenesProjekt &o : offene) {
        if (o.projektId == *projekt) {
            o.letzteSeite = ziel;
            break;
        }
    }
    return offene;
}

// The pointer aims into `offene` and holds only until that list is changed or gone; null when no
// tab has the id.
const OffenesProjekt *navReiterVon(const QList<OffenesProjekt> &offene, qint64 projektId)
{
    for (const OffenesProjekt &o : offene) {
        if (o.projektId == projektId)
            return &o;
    }
    return nullptr;
}

} // namespace

void NeuesKonto::beginne(Ref &ref)
{
    // Without a signed-in user the account remembered earlier stays, so a rebuild during a
    // sign-out does not forget whom to compare with.
    if (const std::optional<Konto> konto = ref.read(kontoProvider))
        m_letztes = konto;
}

bool NeuesKonto::istAnderes(const std::optional<Konto> &konto)
{
    // Nobody while a sign-in runs or after a sign-out: nothing is decided yet.
    if (!konto)
        return false;
    // The first account seen does not count as another. With A remembered, a sign-out and then B
    // gives true, while a sign-out and then A gives false.
    const bool anderes = m_letztes && *m_letztes != *konto;
    m_letztes = konto;
    return anderes;
}

NavigationsStand NavigationController::build(Ref ref)
{
    ref.watch(sitzungProvider);
    // Taken before listening, so that the first change is compared with the user already signed
    // in.
    m_konto.beginne(ref);
    ref.listen(kontoProvider, [this](const std::optional<Konto> &konto) {
        if (m_konto.istAnderes(konto))
            setState(NavigationsStand::anfang());
    });
    return NavigationsStand::anfang();
}

void NavigationController::gehe(const Ziel &ziel)
{
    gehe(ziel, state().offene);
}

// The push rule: drop the forward part, append, keep the last 30.
void NavigationController::gehe(const Ziel &ziel, QList<OffenesProjekt> offene)
{
    const NavigationsStand &alt = state();
    QList<Ziel> verlauf = alt.verlauf.mid(0, alt.index + 1);
    verlauf.append(ziel);
    // 30 entries with the last one shown become 31 by the append; mid(1) then drops the oldest and
    // the new page has index 29.
    if (verlauf.size() > verlaufGrenze)
        verlauf = verlauf.mid(verlauf.size() - verlaufGrenze);
    NavigationsStand neu{ziel, navMerkeSeite(std::move(offene), ziel), verlauf, int(verlauf.size()) - 1};
    setState(std::move(neu));
}

void NavigationController::geheZu(Bereich bereich)
{
    gehe(BereichZiel{bereich});
}

void NavigationController::zeigeProjekt(qint64 projektId, std::optional<Reiter> reiter)
{
    if (reiter) {
        gehe(ProjektZiel{projektId, *reiter});
        return;
    }
    const OffenesProjekt *tab = navReiterVon(state().offene, projektId);
    // The target passed on lies in the current state itself. This holds because gehe copies it
    // into the new state before setState replaces the old one.
    if (tab && tab->letzteSeite)
        gehe(*tab->letzteSeite);
    else
        gehe(ProjektZiel{projektId, Reiter::positionen});
}

// With a project the document counts as one of its pages: the tab remembers it as last page, and
// closing the tab takes it out of the history.
void NavigationController::zeigeBeleg(qint64 belegId, std::optional<qint64> projektId)
{
    gehe(BelegZiel{belegId, projektId});
}

void NavigationController::zeigeBedarf(qint64 bedarfId, qint64 projektId)
{
    // The target takes the project id first, the reverse of the parameters; both are qint64, so
    // the compiler would not notice a swap.
    gehe(BedarfZiel{projektId, bedarfId});
}

void NavigationController::zeigeNachtrag(qint64 nachtragId, qint64 projektId)
{
    gehe(NachtragZiel{projektId, nachtragId});
}

void NavigationController::zeigeKosten(qint64 projektId)
{
    gehe(KostenZiel{projektId});
}

void NavigationController::zeigeKunde(qint64 kundeId)
{
    gehe(KundeZiel{kundeId});
}

void NavigationController::zeigeKundenFormular(std::optional<qint64> kundeId, bool lieferant)
{
    gehe(KundeFormZiel{kundeId, lieferant});
}

void NavigationController::zeigeProjektFormular(std::optional<qint64> kundeId, std::optional<qint64> projektId)
{
    gehe(ProjektFormZiel{projektId, kundeId});
}

void NavigationController::zeigeArtikel(qint64 artikelId)
{
    gehe(ArtikelZiel{artikelId});
}

void NavigationController::zeigeArtikelFormular(std::optional<qint64> artikelId, bool dienst,
                                                std::optional<QString> preisart)
{
    gehe(ArtikelFormZiel{artikelId, dienst, std::move(preisart)});
}

void NavigationController::zeigeVenue(qint64 venueId)
{
    gehe(VenueZiel{venueId});
}

void NavigationController::zeigeVenueFormular()
{
    gehe(VenueFormZiel{});
}

void NavigationController::zeigeFreelancer(qint64 freelancerId)
{
    gehe(FreelancerZiel{freelancerId});
}

void NavigationController::zeigeFreelancerFormular(std::optional<qint64> freelancerId)
{
    gehe(FreelancerFormZiel{freelancerId});
}

void NavigationController::zeigeGewerke()
{
    gehe(GewerkeZiel{});
}

void NavigationController::zeigeBriefkopfFormular(std::optional<qint64> briefkopfId)
{
    gehe(BriefkopfFormZiel{briefkopfId});
}

void NavigationController::zeigeVorlageFormular(std::optional<qint64> vorlageId)
{
    gehe(VorlageFormZiel{vorlageId});
}

void NavigationController::zeigeBenutzerFormular(std::optional<qint64> benutzerId)
{
    gehe(BenutzerFormZiel{benutzerId});
}

void NavigationController::oeffneProjekt(const Projekt &projekt)
{
    QList<OffenesProjekt> offene = state().offene;
    const OffenesProjekt *tab = navReiterVon(offene, projekt.id);
    if (!tab) {
        offene.append(OffenesProjekt::von(projekt));
        tab = &offene.constLast();
    }
    // Copied, since `tab` points into `offene`, which is moved into gehe below.
    const Ziel ziel = tab->letzteSeite ? *tab->letzteSeite : Ziel(ProjektZiel{projekt.id, Reiter::positionen});
    ref().read(zuletztGeoeffnetProvider.notifier()).merke(projekt.id);
    gehe(ziel, std::move(offene));
}

void NavigationController::schliesseProjekt(qint64 projektId)
{
    const NavigationsStand &alt = state();
    QList<OffenesProjekt> offene;
    for (const OffenesProjekt &o : alt.offene) {
        if (o.projektId != projektId)
            offene.append(o);
    }

    QList<Ziel> verlauf;
    int index = -1;
    for (int i = 0; i < alt.verlauf.size(); ++i) {
        const Ziel &ziel = alt.verlauf.at(i);
        if (zielProjekt(ziel) == projektId)
            continue;
        verlauf.append(ziel);
        // index ends on the last kept entry at or before the one shown. History A, P7, B, P7, C
        // with index 2 becomes A, B, C with index 1 when project 7 closes.
        if (i <= alt.index)
            index = int(verlauf.size()) - 1;
    }

    if (alt.aktivesProjekt() == projektId) {
        const Ziel ziel = offene.isEmpty() ? Ziel(BereichZiel{Bereich::projekte})
                                           : Ziel(ProjektZiel{offene.constLast().projektId, Reiter::positionen});
        // The page shown was dropped, so the target chosen above takes its place and the forward
        // part goes. With index -1 it becomes the only entry. The dropped page makes room, so the
        // limit of 30 holds without a trim.
        verlauf = verlauf.mid(0, index + 1);
        verlauf.append(ziel);
        setState({ziel, std::move(offene), verlauf, int(verlauf.size()) - 1});
        return;
    }
    if (verlauf.isEmpty())
        verlauf.append(alt.aktuell);
    NavigationsStand neu{alt.aktuell, std::move(offene), verlauf, std::max(index, 0)};
    setState(std::move(neu));
}

void NavigationController::waehleReiter(Reiter reiter)
{
    const NavigationsStand &alt = state();
    const std::optional<qint64> projekt = alt.aktivesProjekt();
    if (!projekt)
        return;
    // Replaces whatever page of the project is shown, such as its costs, in the same history
    // entry. Pages before and after it stay, so vor still works.
    const Ziel ziel = ProjektZiel{*projekt, reiter};
    QList<Ziel> verlauf = alt.verlauf;
    if (verlauf.isEmpty())
        verlauf.append(ziel);
    else
        verlauf[alt.index] = ziel;
    NavigationsStand neu{ziel, navMerkeSeite(alt.offene, ziel), verlauf, alt.index};
    setState(std::move(neu));
}

void NavigationController::stelleReiterSicher(const Projekt &projekt)
{
    const NavigationsStand &alt = state();
    if (navReiterVon(alt.offene, projekt.id))
        return;
    // Reached only for a project without a tab, so an open one does not move up in the recent
    // list, as it does in oeffneProjekt.
    ref().read(zuletztGeoeffnetProvider.notifier()).merke(projekt.id);
    NavigationsStand neu = state();
    neu.offene.append(OffenesProjekt::von(projekt));
    setState(std::move(neu));
}

void NavigationController::aktualisiereOffenes(const Projekt &projekt)
{
    NavigationsStand neu = state();
    for (OffenesProjekt &o : neu.offene) {
        if (o.projektId == projekt.id) {
            o.nummer = projekt.number;
            o.name = projekt.name;
            o.kunde = projekt.company;
        }
    }
    setState(std::move(neu));
}

void NavigationController::vor()
{
    const NavigationsStand &alt = state();
    if (!alt.kannVor())
        return;
    // Only `aktuell` follows the index; the tabs keep their last pages, so zeigeProjekt may lead
    // to another page than the one reached here.
    NavigationsStand neu = alt;
    ++neu.index;
    neu.aktuell = neu.verlauf.at(neu.index);
    setState(std::move(neu));
}

void NavigationController::zurueck()
{
    const NavigationsStand &alt = state();
    if (!alt.kannZurueck())
        return;
    NavigationsStand neu = alt;
    --neu.index;
    neu.aktuell = neu.verlauf.at(neu.index);
    setState(std::move(neu));
}

QList<qint64> ZuletztGeoeffnet::build(Ref ref)
{
    ref.watch(sitzungProvider);
    m_konto.beginne(ref);
    ref.listen(kontoProvider, [this](const std::optional<Konto> &konto) {
        if (m_konto.istAnderes(konto))
            setState({});
    });
    return {};
}

void ZuletztGeoeffnet::merke(qint64 projektId)
{
    // The id goes to the front once: 9 into 4, 7, 9, 2, 1 gives 9, 4, 7, 2, 1, while 5 gives 5, 4,
    // 7, 9, 2 and drops the 1.
    QList<qint64> neu{projektId};
    for (qint64 id : state()) {
        if (id != projektId && neu.size() < grenze)
            neu.append(id);
    }
    setState(std::move(neu));
}

void ZuletztGeoeffnet::vergiss(const QList<qint64> &ids)
{
    QList<qint64> neu;
    for (qint64 id : state()) {
        if (!ids.contains(id))
            neu.append(id);
    }
    if (neu.size() != state().size())
        setState(std::move(neu));
}

namespace navigation {

QCoro::Task<> geheZuNachFrage(Bereich bereich, ProviderContainer &container)
{
    // The coroutine keeps only a reference to the container, which must outlive the wait; the
    // notifier is read afterwards.
    const bool darf = co_await darfVerlassen(container);
    if (!darf)
        co_return;
    container.read(navigationProvider.notifier()).geheZu(bereich);
}

} // namespace navigation

} // namespace quorvel
