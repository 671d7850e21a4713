/*
 * Assembles the page of one project and keeps it current. An AsyncView watches the project detail:
 * the first value goes to baue, which creates the parts, and later ones go to zeige, which passes
 * the new reading to the existing parts. The project id and tab are fixed at construction, so
 * another tab needs another page object.
 */
#include "projekt_screen.h"

#include "angebot_banner.h"
#include "begleitspalte.h"
#include "core/ui/asyncview.h"
#include "features/auth/presentation/nurmitrecht.h"
#include "features/projekte/presentation/positionen_inhalt.h"
#include "projekt_kopf.h"
#include "features/projekte/presentation/projekt_providers.h"
#include "projekt_reiter_seiten.h"
#include "projekt_reiterleiste.h"
#include "status_setzen.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr int seitenRand = 24;

} // namespace

ProjektScreen::ProjektScreen(qint64 projektId, Reiter reiter, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container), m_projektId(projektId), m_reiter(reiter)
{
    setObjectName(QStringLiteral("projekt-seite"));
    auto *ansicht = new AsyncView<ProjektDetail>(
        [this](const ProjektDetail &detail, QWidget *bisher) -> QWidget * {
            // bisher is the widget built for an earlier value. Returning the same one keeps the
            // tab's content, with its scroll position and input, across a refresh.
            if (!bisher)
                return baue(detail);
            zeige(detail);
            return bisher;
        },
        QStringLiteral("Das Projekt konnte nicht geladen werden."),
        [this] { m_container.invalidate(projektDetailProvider(m_projektId)); });
    ansicht->beobachte(projektDetailProvider(projektId), m_container);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ansicht);
}

// Sets the pointers that zeige uses unchecked, so it has to run first.
QWidget *ProjektScreen::baue(const ProjektDetail &detail)
{
    auto *seite = new QWidget;
    auto *spalte = new QVBoxLayout(seite);
    spalte->setContentsMargins(0, 16, 0, 0);
    spalte->setSpacing(10);

    auto *oben = new QVBoxLayout;
    oben->setContentsMargins(seitenRand, 0, seitenRand, 0);
    oben->setSpacing(10);
    m_kopf = new ProjektKopf(m_projektId, detail.projekt, nullptr, m_container);
    oben->addWidget(m_kopf);
    m_ampel = new ProjektAmpel(nullptr, m_container);
    oben->addWidget(m_ampel);
    oben->addWidget(new AngebotBanner(m_projektId, nullptr, m_container));
    m_reiterleiste = new ProjektReiterleiste(detail, m_reiter, nullptr, m_container);
    oben->addWidget(m_reiterleiste);
    spalte->addLayout(oben);

    // The tab and the side column take the height the head leaves and scroll inside it: what
    // their content would like is no claim on the page's height.
    auto *koerper = new QWidget;
    koerper->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    auto *reihe = new QHBoxLayout(koerper);
    reihe->setContentsMargins(0, 0, 0, 0);
    reihe->setSpacing(0);
    // Made once from the first reading. zeige does not pass later ones on to the content, so it
    // has to follow its own data.
    m_inhalt = reiterInhalt(detail);
    reihe->addWidget(m_inhalt, 1);
    // Sits inside the rights wrapper, which goes to the side column; the pointer is kept because
    // zeige feeds the control directly.
    m_status = new StatusSetzen(detail.projekt, nullptr, m_container);
    m_begleitspalte = new Begleitspalte(detail, new NurMitRecht(QStringLiteral("projects.edit"), m_status), nullptr,
                                        m_container);
    reihe->addWidget(m_begleitspalte);
    spalte->addWidget(koerper, 1);
    // The traffic light was created without data and gets its first points here. The call stands
    // last because it uses all five parts set above.
    zeige(detail);
    return seite;
}

// Precondition: baue has run, as none of the pointers is checked.
void ProjektScreen::zeige(const ProjektDetail &detail)
{
    m_kopf->zeige(detail.projekt);
    m_ampel->zeige(detail.ampel);
    m_reiterleiste->zeige(detail);
    m_begleitspalte->zeige(detail);
    m_status->setzeProjekt(detail.projekt);
}

// The content of the page's tab, also when the strip leaves that tab out.
QWidget *ProjektScreen::reiterInhalt(const ProjektDetail &detail)
{
    // The positions page is built here directly, the others come from the registered factory. The
    // registry is read once and not watched, so a factory set later does not replace a page
    // already made.
    QWidget *inhalt = m_reiter == Reiter::positionen
                          ? new PositionenInhalt(m_projektId, std::nullopt, nullptr, m_container)
                          : m_container.read(reiterSeitenProvider)->seite(m_reiter, detail);
    return inhalt;
}

} // namespace quorvel
