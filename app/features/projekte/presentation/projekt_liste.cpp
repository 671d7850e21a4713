/*
 * Keeps the page and the shared filter in step: the search field and the status choice write to
 * projektFilterProvider, the list provider fetches the page that filter asks for, and the
 * AsyncView hands the answer to ProjektListenInhalt. Typed text goes to the filter after a pause,
 * a chosen status at once. The status choice has two sources, the filter's value in m_filterStatus
 * and the codes of the last page in m_statusCodes, and zeigeStatus merges them whenever either
 * arrives.
 */
#include "projekt_liste.h"

#include "navigation/navigationcontroller.h"
#include "navigation/verlassenschutz.h"
#include "core/format.h"
#include "core/providers/beobachten.h"
#include "core/ui/asyncview.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/fokusring.h"
#include "core/ui/kleinfeld.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"
#include "core/ui/symbol.h"
#include "features/auth/presentation/auth_providers.h"
#include "features/projekte/presentation/projekt_listen_inhalt.h"
#include "features/projekte/presentation/projekt_providers.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr int listeRand = 20;
constexpr int listeFeldHoehe = 38;
constexpr int listeStatusBreite = 190;

const QString kListeLadefehler = QStringLiteral("Die Projekte konnten nicht geladen werden.");

} // namespace

ProjektListe::ProjektListe(QWidget *parent, ProviderContainer &container) : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("bereich-projekte"));
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, listeRand, 0, 0);
    spalte->setSpacing(14);

    auto *kopf = new QHBoxLayout;
    kopf->setContentsMargins(listeRand, 0, listeRand, 0);
    kopf->addWidget(textLabel(QStringLiteral("Projekte"), Schrift::titelGross()), 1);
    m_neu = new Knopf({.text = QStringLiteral("Neues Projekt"), .onPressed = [this] {
                           // The guard may wait for an answer about leaving the current page, so
                           // the click runs as a coroutine in m_scope; on a no the form is not
                           // opened.
                           m_scope.starte([this]() -> QCoro::Task<> {
                               const bool darf = co_await navigation::darfVerlassen(m_container);
                               if (darf)
                                   m_container.read(navigationProvider.notifier()).zeigeProjektFormular();
                           });
                       },
                       .art = KnopfArt::primaer});
    m_neu->setObjectName(QStringLiteral("projekte-neu"));
    kopf->addWidget(m_neu);
    spalte->addLayout(kopf);

    auto *filter = new QHBoxLayout;
    filter->setContentsMargins(listeRand, 0, listeRand, 0);
    filter->setSpacing(12);
    // The text is read once from the filter, so a search made earlier is back in the field when
    // the page is built again; later filter changes do not overwrite what is being typed.
    m_suche = new KleinFeld({.hoehe = listeFeldHoehe,
                             .schriftgroesse = 14,
                             .text = m_container.read(projektFilterProvider).suche,
                             .platzhalter = QStringLiteral("Nummer, Projekt, Ort oder Kunde"),
                             .onChanged = [this](const QString &) { getippt(); }});
    m_suche->setObjectName(QStringLiteral("projekte-suche"));
    m_suche->setAccessibleName(QStringLiteral("Projekte suchen"));
    m_suche->addAction(symbolIcon(Symbol::lupe), QLineEdit::LeadingPosition);
    filter->addWidget(new FokusRingAuto(m_suche), 1);
    m_status = new Auswahlbox;
    m_status->setObjectName(QStringLiteral("projekte-status"));
    m_status->setAccessibleName(QStringLiteral("Status"));
    m_status->setFixedWidth(listeStatusBreite);
    // QComboBox emits activated for a choice by the user and not for setCurrentIndex, so
    // zeigeStatus cannot write the filter back through waehleStatus.
    connect(m_status, &QComboBox::activated, this, &ProjektListe::waehleStatus);
    filter->addWidget(m_status);
    spalte->addLayout(filter);

    auto *ansicht = new AsyncView<ProjekteSeite>(
        [this](const ProjekteSeite &seite, QWidget *bisher) {
            // bisher is null until the first page has been built; later pages go into the same
            // widget, which lets rows stay in place.
            auto *inhalt = static_cast<ProjektListenInhalt *>(bisher);
            if (!inhalt)
                inhalt = m_inhalt = new ProjektListenInhalt(m_container);
            inhalt->zeige(seite);
            m_statusCodes = seite.statusListe;
            zeigeStatus();
            return inhalt;
        },
        kListeLadefehler, [this] { m_container.invalidate(projektListeProvider); }, true);
    ansicht->setObjectName(QStringLiteral("projekte-ansicht"));
    spalte->addWidget(ansicht, 1);

    beobachte(
        this, darfProvider(QStringLiteral("projects.edit")), [this](bool darf) { m_neu->setVisible(darf); }, m_container);
    beobachte(
        this, projektFilterProvider,
        [this](const ProjektFilter &filter) {
            m_filterStatus = filter.status;
            zeigeStatus();
        },
        m_container);
    ansicht->beobachte(projektListeProvider, m_container);
}

// The timer dies with the page: text typed in the last 400 ms is not applied.
ProjektListe::~ProjektListe() = default;

void ProjektListe::getippt()
{
    // Each key replaces the running timer, so keys at 0, 150 and 300 ms lead to one search at 700
    // ms.
    m_suchWecker = Uhr::aktuell().wecke(suchVerzoegerung, [this] {
        m_suchWecker.reset();
        m_container.read(projektFilterProvider.notifier()).setSuche(m_suche->text().trimmed());
    });
}

void ProjektListe::zeigeStatus()
{
    // The two fixed choices come first and the server's codes follow, so three codes make five
    // entries.
    QList<std::pair<QString, QString>> eintraege{{QStringLiteral("nur offene"), QStringLiteral("offen")},
                                                 {QStringLiteral("alle"), QString()}};
    for (const QString &code : std::as_const(m_statusCodes))
        eintraege.append({format::statusText(code), code});
    const QSignalBlocker still(m_status);
    // Rebuilt only when the choices change, so that a tick leaves an open list alone.
    bool gleich = m_status->count() == eintraege.size();
    for (int i = 0; gleich && i < eintraege.size(); ++i)
        gleich = m_status->itemText(i) == eintraege[i].first && m_status->itemData(i).toString() == eintraege[i].second;
    if (!gleich) {
        m_status->clear();
        for (const auto &[text, wert] : eintraege)
            m_status->addItem(text, wert);
    }
    // findData gives -1 for a filter status that is not among the entries, for instance before the
    // first page has brought its codes, and the box then shows no choice until zeigeStatus runs
    // again.
    m_status->setCurrentIndex(m_status->findData(m_filterStatus));
}

void ProjektListe::waehleStatus(int index)
{
    if (index >= 0)
        m_container.read(projektFilterProvider.notifier()).setStatus(m_status->itemData(index).toString());
}

} // namespace quorvel
