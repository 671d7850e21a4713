/*
 * Shows a small badge beside a project position and, on a click, leaves a pre-fill for the network
 * search and navigates there. Visibility is decided by a chain of subscriptions: search on the
 * server, then the right, then the demonstration flag, then the project's details. Each step
 * starts the next one, and a refusal at one step tears down those behind it. The chain ends in
 * zeige(), which replaces the content. The click runs as a static coroutine on copied values, so
 * it does not depend on the badge still existing.
 */
#include "netz_suche_marke.h"

#include "netz_suche_providers.h"

#include "core/async/taskscope.h"
#include "core/providers/beobachten.h"
#include "core/ui/marke.h"
#include "core/ui/markenchip.h"
#include "features/auth/presentation/auth_providers.h"
#include "features/projekte/presentation/positionen_nahtstellen.h"
#include "features/projekte/presentation/projekt_providers.h"
#include "features/update/presentation/update_providers.h"
#include "navigation/navigationcontroller.h"
#include "navigation/verlassenschutz.h"

#include <QHBoxLayout>

namespace quorvel {

namespace {

constexpr qreal pillenSchrift = 12;
constexpr int pillenInnenH = 8;
constexpr int pillenInnenV = 2;

} // namespace

NetzSucheMarke::NetzSucheMarke(qint64 projektId, qint64 positionId, const QString &artikelName, qint64 menge,
                               QWidget *parent, ProviderContainer &container)
    : QWidget(parent),
      m_container(container),
      m_projektId(projektId),
      m_positionId(positionId),
      m_artikelName(artikelName),
      m_menge(menge)
{
    // The name carries the position's id, so that several badges in one table stay
    // distinguishable.
    setObjectName(QStringLiteral("netz-suche-%1").arg(positionId));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_zeile = new QHBoxLayout(this);
    m_zeile->setContentsMargins(0, 0, 0, 0);
    // Each later provider is watched only while the earlier ones let the mark show.
    beobachte(
        this, netzSucheDaProvider, [this](const AsyncValue<bool> &da) { folgeSuche(da.hasValue() && da.value()); },
        m_container);
}

void NetzSucheMarke::folgeSuche(bool da)
{
    // Resetting the flag together with the subscription lets a later true subscribe anew. The
    // explicit folgeRecht(false) is needed because an ended subscription no longer reports
    // anything that would hide the badge.
    if (!da) {
        m_recht = Abo();
        m_rechtAn = false;
        folgeRecht(false);
        return;
    }
    // The provider can report true more than once; the running subscription is then kept rather
    // than replaced.
    if (m_rechtAn)
        return;
    m_rechtAn = true;
    m_recht = m_container.listen(darfProvider(QStringLiteral("netz.view")), [this](bool darf) { folgeRecht(darf); }, true);
}

void NetzSucheMarke::folgeRecht(bool darf)
{
    if (!darf) {
        m_demo = Abo();
        m_demoAn = false;
        folgeDemo(true); // hidden, as on a demonstration server
        return;
    }
    if (m_demoAn)
        return;
    m_demoAn = true;
    m_demo = m_container.listen(updateControllerProvider, [this](const UpdateStand &s) { folgeDemo(s.info.demo); }, true);
}

void NetzSucheMarke::folgeDemo(bool demo)
{
    // m_istDemo starts without a value, so the first report differs from both true and false and
    // is acted on. Later equal reports change nothing, which spares rebuilding the badge whenever
    // the update state changes elsewhere.
    if (m_istDemo == demo)
        return;
    m_istDemo = demo;
    if (demo) {
        m_projekt = Abo();
        zeige(std::nullopt);
        return;
    }
    // Assigning here replaces the subscription of an earlier pass; on the way to hidden it was
    // already emptied above.
    m_projekt = m_container.listen(
        projektDetailProvider(m_projektId),
        [this](const AsyncValue<ProjektDetail> &detail) {
            // Without project details there is no reservation period, so the badge stays empty
            // until a value arrives.
            if (!detail.hasValue()) {
                zeige(std::nullopt);
                return;
            }
            const Projekt &p = detail.value().projekt;
            zeige(projektZeitraumFuerSuche(p.reserveStart, p.reserveEnd));
        },
        true);
}

// A quantity below 1 is passed on as no quantity: a shortage of 3 gives 3, while 0 gives none.
NetzSucheVorgabe NetzSucheMarke::vorgabe(const NetzSucheZeitraum &zeitraum) const
{
    return {.worte = netzSucheWortFuerArtikel(m_artikelName),
            .von = zeitraum.von,
            .bis = zeitraum.bis,
            .menge = m_menge >= 1 ? std::optional(m_menge) : std::nullopt,
            .projektId = m_projektId,
            .positionId = m_positionId};
}

void NetzSucheMarke::zeige(const std::optional<NetzSucheZeitraum> &zeitraum)
{
    // The old badge is hidden at once because deleteLater() only takes effect back in the event
    // loop; until then it would remain visible beside the new one.
    if (m_inhalt) {
        m_zeile->removeWidget(m_inhalt);
        m_inhalt->hide();
        m_inhalt->deleteLater();
        m_inhalt = nullptr;
    }
    // Only the states "ok" and "spaeter" create a widget. With another state or no period,
    // m_inhalt stays null and the row empty.
    if (zeitraum && zeitraum->stand == u"ok") {
        const NetzSucheVorgabe vorgabe = this->vorgabe(*zeitraum);
        ProviderContainer *container = &m_container;
        QString tooltip = QStringLiteral("Bei anderen Unternehmen im Netz suchen");
        if (!zeitraum->text.isEmpty())
            tooltip += QStringLiteral(" – ") + zeitraum->text;
        // The click captures the container's address and a copy of the pre-fill, not this: zeige()
        // may delete the pill, or the table the whole badge, while the leave check is still
        // waiting. The container itself must outlive the task.
        auto *pille = new MarkenChip(
            QStringLiteral("Im Netz suchen ›"), MarkenArt::neutral,
            [container, vorgabe] {
                laufScope().starte([container, vorgabe] { return oeffneSuche(container, vorgabe); },
                                   QStringLiteral("Netzsuche nicht geöffnet"));
            },
            tooltip);
        pille->setzeMasse(pillenSchrift, pillenInnenH, pillenInnenV);
        pille->setObjectName(QStringLiteral("netz-suche-marke-") + m_artikelName);
        pille->setAccessibleName(QStringLiteral("Im Netz suchen: ") + m_artikelName);
        m_inhalt = pille;
    } else if (zeitraum && zeitraum->stand == u"spaeter") {
        m_inhalt = new StatusMarke(QStringLiteral("Netz-Suche erst später"), MarkenArt::neutral, zeitraum->text);
        m_inhalt->setObjectName(QStringLiteral("netz-suche-spaeter"));
    }
    if (m_inhalt)
        m_zeile->addWidget(m_inhalt);
    // With a fixed size policy the size hint is the badge's size, so the surrounding layout has to
    // ask for it again after each exchange.
    updateGeometry();
}

// The pre-fill is taken by value so that it lives in the coroutine's frame across the wait.
QCoro::Task<> NetzSucheMarke::oeffneSuche(ProviderContainer *container, NetzSucheVorgabe vorgabe)
{
    const bool darf = co_await navigation::darfVerlassen(*container);
    if (!darf)
        co_return;
    // The pre-fill is set before navigating, so that it is already there when the area opens.
    container->read(netzSucheVorgabeProvider.notifier()).setze(std::move(vorgabe));
    container->read(navigationProvider.notifier()).geheZu(Bereich::netz);
}

// The positions table places it after a line's shortage.
const bool netzSucheMarkeAmEngpass = (positionen_nahtstellen::engpassMarke() =
    [](qint64 projektId, qint64 positionId, const QString &artikelName, qint64 fehlt) -> QWidget * {
        // The missing pieces become the quantity to search for. No parent is given, so the caller
        // has to place the badge in its own widget tree. The surrounding constant exists for its
        // initialiser, which registers this function through the comma operator.
        return new NetzSucheMarke(projektId, positionId, artikelName, fehlt);
    }, true);

} // namespace quorvel
