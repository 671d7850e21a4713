/*
 * Shows one customer's page: a head with name and buttons, then contacts, projects and master
 * data. KundeScreen watches kundeDetailProvider through an AsyncView; the first result creates a
 * KundeSeitenInhalt, and each result passes through its zeige, which hands the parts of the record
 * to the cards. Rights decide separately which buttons are visible, and the breadcrumb and buttons
 * navigate through the controller read from the container.
 */
#include "kunde_screen.h"

#include "ansprechpartner_karte.h"
#include "kunde_karten.h"
#include "kunden_providers.h"

#include "core/async/taskscope.h"
#include "core/providers/beobachten.h"
#include "core/ui/asyncview.h"
#include "core/ui/flaechenmarken.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/kinder.h"
#include "core/ui/knopf.h"
#include "core/ui/krumen.h"
#include "core/ui/rollseite.h"
#include "core/ui/schrift.h"
#include "core/ui/zweispalten.h"
#include "features/auth/presentation/auth_providers.h"
#include "features/projekte/presentation/projekt_oeffnen.h"
#include "navigation/navigationcontroller.h"
#include "navigation/verlassenschutz.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr int kundeZweiSpaltenAb = 900;
constexpr int kundeStammdatenBreite = 400;

// The loaded page in one scrolling column; a reload hands it the new record in place.
class KundeSeitenInhalt final : public RollSeite
{
public:
    // Builds all widgets without a record; zeige has to follow before the page says anything about
    // the customer. The id is fixed here for the buttons and the contacts card, so the object
    // serves this one customer for its whole life.
    KundeSeitenInhalt(ProviderContainer &container, qint64 id) : m_container(container)
    {
        auto *innen = new QWidget;
        auto *spalte = new QVBoxLayout(innen);
        spalte->setContentsMargins(20, 12, 20, 28);
        spalte->setSpacing(0);

        m_krumen = new Krumen(QStringLiteral("Kunden"), [this] {
            m_scope.starte([this]() -> QCoro::Task<> {
                // The page changes only after this answer is true; otherwise the user stays here.
                // The wait runs as a task in m_scope, since the click callback itself is no
                // coroutine.
                const bool darf = co_await navigation::darfVerlassen(m_container);
                if (darf)
                    nav().geheZu(Bereich::kunden);
            });
        }, QString());
        spalte->addWidget(m_krumen);
        spalte->addSpacing(8);

        auto *kopf = new QHBoxLayout;
        kopf->setSpacing(10);
        auto *titelGruppe = new QWidget;
        auto *titelFluss = new FliessLayout(10, 6, titelGruppe);
        m_firma = textLabel(QString(), Schrift::titelGross());
        m_firma->setObjectName(QStringLiteral("kunde-titel"));
        titelFluss->addWidget(m_firma);
        m_stillgelegt = new ListenMarke(QStringLiteral("stillgelegt"));
        m_stillgelegt->setObjectName(QStringLiteral("kunde-stillgelegt"));
        titelFluss->addWidget(m_stillgelegt);
        kopf->addWidget(titelGruppe, 1);
        m_neuesProjekt = new Knopf({.text = QStringLiteral("Neues Projekt"),
                                    .onPressed = [this, id] { nav().zeigeProjektFormular(id); }});
        m_neuesProjekt->setObjectName(QStringLiteral("kunde-neues-projekt"));
        kopf->addWidget(m_neuesProjekt, 0, Qt::AlignTop);
        m_bearbeiten = new Knopf({.text = QStringLiteral("Bearbeiten"),
                                  .onPressed = [this, id] { nav().zeigeKundenFormular(id); },
                                  .art = KnopfArt::primaer});
        m_bearbeiten->setObjectName(QStringLiteral("kunde-bearbeiten"));
        kopf->addWidget(m_bearbeiten, 0, Qt::AlignTop);
        spalte->addLayout(kopf);
        spalte->addSpacing(14);

        m_kontakte = new AnsprechpartnerKarte(id, nullptr, m_container);
        // The card only reports the id; the opening runs as a task in m_scope, as it does for the
        // breadcrumb.
        m_projekte = new kunde_screen::ProjekteKarte([this](qint64 projektId) {
            m_scope.starte([this, projektId] { return projekt_oeffnen::oeffneProjektMitKarte(m_container, projektId); });
        });
        m_stammdaten = new kunde_screen::StammdatenKarte;
        m_spalten = new ZweiSpalten(untereinander({m_kontakte, m_projekte}), m_stammdaten, kundeZweiSpaltenAb,
                                    kundeStammdatenBreite);
        m_spalten->setObjectName(QStringLiteral("kunde-spalten"));
        spalte->addWidget(m_spalten);
        spalte->addStretch(1);
        setWidget(innen);

        // The two rights are watched apart, so a user may see one button and not the other.
        beobachte(this, darfProvider(QStringLiteral("projects.edit")), [this](bool darf) { m_neuesProjekt->setVisible(darf); },
                  m_container);
        beobachte(this, darfProvider(QStringLiteral("customers.edit")), [this](bool darf) { m_bearbeiten->setVisible(darf); },
                  m_container);
    }

    // Called for each loaded record, so every part that depends on it must be set both ways: a
    // customer who is active again after a reload has to lose the "stillgelegt" mark.
    void zeige(const KundeDetail &detail)
    {
        const Kunde &k = detail.kunde;
        m_krumen->setzeTitel(k.firma());
        m_firma->setText(k.firma());
        m_stillgelegt->setVisible(!k.aktiv());
        m_kontakte->zeige(detail);
        m_projekte->zeige(detail.projekte);
        m_stammdaten->zeige(k);
    }

private:
    // Looks the controller up at each use instead of keeping a reference to it.
    NavigationController &nav() const { return m_container.read(navigationProvider.notifier()); }

    ProviderContainer &m_container;
    Krumen *m_krumen;
    QLabel *m_firma;
    QWidget *m_stillgelegt;
    Knopf *m_neuesProjekt;
    Knopf *m_bearbeiten;
    AnsprechpartnerKarte *m_kontakte;
    kunde_screen::ProjekteKarte *m_projekte;
    kunde_screen::StammdatenKarte *m_stammdaten;
    ZweiSpalten *m_spalten;
    // As the last member it is destroyed first, while the members above still exist.
    TaskScope m_scope{QStringLiteral("Kundenseite nicht verlassen")};
};

} // namespace

KundeScreen::KundeScreen(qint64 kundeId, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container), m_kundeId(kundeId)
{
    setObjectName(QStringLiteral("kunde-seite"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *ansicht = new AsyncView<KundeDetail>(
        [this](const KundeDetail &detail, QWidget *bisher) -> QWidget * {
            // The cast relies on bisher being a widget that this same lambda returned earlier, so
            // it must not start returning another type. Reusing it keeps the page and its cards in
            // place during a reload.
            auto *inhalt = bisher ? static_cast<KundeSeitenInhalt *>(bisher) : new KundeSeitenInhalt(m_container, m_kundeId);
            inhalt->zeige(detail);
            return inhalt;
        },
        QStringLiteral("Der Kunde konnte nicht geladen werden."),
        [this] { m_container.invalidate(kundeDetailProvider(m_kundeId)); });
    ansicht->beobachte(kundeDetailProvider(m_kundeId), m_container);
    layout->addWidget(ansicht);
}

} // namespace quorvel
