/*
 * Shows the list of plans beside the chosen one and starts the sheet downloads. The list provider
 * feeds zeige, which builds the two columns on the first value and afterwards only refreshes the
 * entries. Clicking an entry goes through waehle to zeigePlan, which swaps the right column and
 * watches the detail of that plan; zeigeDetail then builds the view and wires its buttons back to
 * the page. The choice in m_wahl is shared with that view, so holen reads plan and format from the
 * same object.
 */
#include "schaltplan_inhalt.h"

#include "pdf_zeile.h"
#include "plan_eintrag.h"
#include "portal_oeffnen.h"
#include "schaltplan_ansicht.h"
#include "schaltplan_blatt.h"
#include "schaltplan_providers.h"

#include "core/ui/asyncview.h"
#include "core/ui/hinweis.h"
#include "core/ui/knopf.h"
#include "core/ui/rollseite.h"
#include "core/ui/schrift.h"
#include "core/ui/farben.h"
#include "core/ui/seitenkopf.h"
#include "features/verwaltung/presentation/mitrecht.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr int bereichRandSeite = 20;
constexpr int bereichHinweisBreite = 620;
constexpr int bereichListenBreite = 340;

// The two columns with the rule between them.
class BereichSpalten final : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        // The rule is one pixel wide at x = 340, directly right of the list, whose width is fixed
        // to the same constant. Changing the list width in only one place would separate the two.
        QPainter(this).fillRect(QRect(bereichListenBreite, 0, 1, height()), farbe::c(farbe::rand));
    }
};

} // namespace

SchaltplanInhalt::SchaltplanInhalt(QWidget *parent, ProviderContainer &container) : QWidget(parent)
{
    setObjectName(QStringLiteral("bereich-schaltplan"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The builder below keeps a plain pointer, so the container has to outlive this widget.
    ProviderContainer *c = &container;
    layout->addWidget(new MitRecht(
        QStringLiteral("schaltplan.view"), [c]() -> QWidget * { return new SchaltplanSeite(*c); }, nullptr, container));
}

// m_wahl is made once per page and handed to each plan view. waehle replaces only the plan in it,
// so what else it holds carries over from one plan to the next.
SchaltplanSeite::SchaltplanSeite(ProviderContainer &container)
    : m_container(container), m_wahl(std::make_shared<SchaltplanWahl>())
{
    setObjectName(QStringLiteral("schaltplan-seite"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(seitenkopfMitRand(QStringLiteral("Schaltplan")));

    auto *zeile = new QHBoxLayout;
    zeile->setContentsMargins(bereichRandSeite, 8, bereichRandSeite, 12);
    zeile->setSpacing(16);
    auto *hinweis = absatz(QStringLiteral("Hier lassen sich Pläne ansehen und als PDF holen – gezeichnet wird im Portal. "
                                          "Das PDF entsteht auf dem Server, es ist also dasselbe Blatt wie dort."),
                           Schrift::klein(), QStringLiteral("schaltplan-hinweis"));
    hinweis->setMaximumWidth(bereichHinweisBreite);
    zeile->addWidget(hinweis, 1);
    ProviderContainer *c = &m_container;
    auto *zeichnen = new Knopf({.text = QStringLiteral("Im Portal zeichnen"),
                                .onPressed = [this, c] { portal_oeffnen::portalOeffnen(this, QStringLiteral("schaltplan"), {}, {}, *c); },
                                .art = KnopfArt::tonal});
    zeichnen->setObjectName(QStringLiteral("schaltplan-zeichnen"));
    zeile->addWidget(zeichnen, 0, Qt::AlignTop);
    zeile->addStretch(0);
    layout->addLayout(zeile);

    auto *ansicht = new AsyncView<SchaltplanListe>(
        [this](const SchaltplanListe &liste, QWidget *bisher) { return zeige(liste, bisher); },
        QStringLiteral("Die Schaltpläne konnten nicht geladen werden."), [c] { c->invalidate(schaltplanListeProvider); });
    ansicht->setObjectName(QStringLiteral("schaltplan-liste-ansicht"));
    layout->addWidget(ansicht, 1);
    ansicht->beobachte(schaltplanListeProvider, m_container);
}

SchaltplanSeite::~SchaltplanSeite() = default;

QWidget *SchaltplanSeite::zeige(const SchaltplanListe &liste, QWidget *bisher)
{
    // The frame is built only when there is no earlier widget to reuse. On a reload the same
    // widgets stay, and with them the chosen plan on the right.
    if (!bisher) {
        m_inhalt = new QWidget;
        m_seiten = new QStackedLayout(m_inhalt);
        m_leer = new LeerHinweis(
            QStringLiteral("Noch kein Schaltplan angelegt. Im Portal unter «Schaltplan» lässt sich einer zeichnen."));
        m_leer->setObjectName(QStringLiteral("schaltplan-leer"));
        m_seiten->addWidget(m_leer);
        m_spalten = baueSpalten();
        m_seiten->addWidget(m_spalten);
    }
    // The formats are stored before the view is told, because a view built later takes them from
    // m_formate in zeigeDetail. m_ansicht is null while no plan is shown, and also once its widget
    // has been deleted.
    m_formate = schaltplan::angeboteneFormate(liste);
    if (m_ansicht)
        m_ansicht->setzeFormate(m_formate);
    m_eintraege->setze(liste.schaltplaene);
    // The marks are set again after each update, since a newly made entry is not told about the
    // choice. With plan 7 chosen, entry 7 gets true and the others false; with no choice the
    // comparison is false for every entry.
    for (PlanEintrag *e : m_eintraege->kinder())
        e->setzeGewaehlt(e->plan() == m_wahl->plan);
    m_seiten->setCurrentWidget(liste.schaltplaene.isEmpty() ? m_leer : m_spalten);
    return m_inhalt;
}

QWidget *SchaltplanSeite::baueSpalten()
{
    auto *spalten = new BereichSpalten;
    auto *reihe = new QHBoxLayout(spalten);
    reihe->setContentsMargins(0, 0, 0, 0);
    reihe->setSpacing(0);

    auto *liste = new QWidget;
    auto *eintraege = new QVBoxLayout(liste);
    eintraege->setContentsMargins(0, 0, 0, 0);
    eintraege->setSpacing(0);
    eintraege->addStretch(1);
    // Entries are keyed by plan id. The callbacks give the key, make a row for an entry, and bring
    // an existing row up to date with new data.
    m_eintraege = std::make_unique<GeschluesselteKinder<SchaltplanEintrag, PlanEintrag, qint64>>(
        eintraege, [](const SchaltplanEintrag &e) { return e.plan; },
        [this](const SchaltplanEintrag &e) { return new PlanEintrag(e, [this](qint64 plan) { waehle(plan); }); },
        [](PlanEintrag *w, const SchaltplanEintrag &e) { w->zeige(e); });
    auto *rolle = new RollSeite(liste);
    rolle->setObjectName(QStringLiteral("schaltplan-liste"));
    rolle->setFixedWidth(bereichListenBreite);
    reihe->addWidget(rolle);
    // Keeps the pixel at x = 340 free for the painted rule; without it the right column would
    // start on top of the rule.
    reihe->addSpacing(1);

    auto *rechts = new QWidget;
    m_rechts = new QVBoxLayout(rechts);
    m_rechts->setContentsMargins(0, 0, 0, 0);
    reihe->addWidget(rechts, 1);
    // Has to come after m_rechts is set, because zeigePlan adds its widget to that layout.
    zeigePlan();
    return spalten;
}

void SchaltplanSeite::waehle(qint64 plan)
{
    // A second click on the chosen plan must not tear down the right column and build it again.
    if (m_wahl->plan == plan)
        return;
    m_wahl->plan = plan;
    for (PlanEintrag *e : m_eintraege->kinder())
        e->setzeGewaehlt(e->plan() == plan);
    zeigePlan();
}

// The right column: the hint while no plan is chosen, else the chosen plan as it loads.
void SchaltplanSeite::zeigePlan()
{
    // deleteLater acts only once control is back in the event loop, so the old page is taken out
    // of the layout and hidden first. Otherwise it would still be visible when the new one
    // appears.
    if (m_planSeite) {
        m_rechts->removeWidget(m_planSeite);
        m_planSeite->hide();
        m_planSeite->deleteLater();
    }
    // Until the new plan has loaded there is no detail, and holen does nothing. Keeping the old
    // one would pair the new plan id with the previous plan's name in the file name.
    m_detail.reset();
    if (!m_wahl->plan) {
        auto *leer = new LeerHinweis(QStringLiteral("Links einen Plan wählen."));
        leer->setObjectName(QStringLiteral("schaltplan-keine-wahl"));
        leer->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        m_planSeite = leer;
    } else {
        const qint64 plan = *m_wahl->plan;
        ProviderContainer *c = &m_container;
        auto *detail = new AsyncView<SchaltplanDetail>(
            [this](const SchaltplanDetail &d, QWidget *) { return zeigeDetail(d); },
            QStringLiteral("Der Plan konnte nicht geladen werden."),
            [c, plan] { c->invalidate(schaltplanDetailProvider(plan)); });
        detail->setObjectName(QStringLiteral("schaltplan-detail"));
        detail->beobachte(schaltplanDetailProvider(plan), m_container);
        m_planSeite = detail;
    }
    m_rechts->addWidget(m_planSeite);
}

QWidget *SchaltplanSeite::zeigeDetail(const SchaltplanDetail &detail)
{
    m_detail = detail;
    ProviderContainer *c = &m_container;
    // The dereference relies on zeigePlan creating the detail view only when a plan is chosen, and
    // on waehle never clearing the choice.
    const qint64 plan = *m_wahl->plan;
    SchaltplanAnsicht::Aktionen aktionen;
    aktionen.imPortal = [this, c, plan] { portal_oeffnen::portalOeffnen(this, QStringLiteral("schaltplan-plan"), plan, {}, *c); };
    aktionen.holen = [this](SchaltplanBlatt blatt, bool sichern) { holen(blatt, sichern); };
    m_ansicht = new SchaltplanAnsicht(detail, m_wahl, m_formate, std::move(aktionen));
    return m_ansicht;
}

void SchaltplanSeite::holen(SchaltplanBlatt blatt, bool sichern)
{
    if (!m_detail || !m_wahl->plan)
        return;
    // Id, name and format are copied before the task starts, so the download keeps the values from
    // the moment of the click even if another plan is chosen while it runs.
    const auto repository = m_container.read(schaltplanRepositoryProvider);
    const qint64 plan = *m_wahl->plan;
    const QString name = m_detail->name;
    const BlattWahl w = m_wahl->fuer(blatt);
    m_scope.starte([this, repository, plan, name, blatt, w, sichern] {
        return schaltplan::blattHolen(this, repository, plan, name, blatt, w, sichern);
    });
}

} // namespace quorvel
