/*
 * Builds the body of the cost page once and afterwards only passes new data into it. The
 * constructor creates the cards and the empty texts, then calls the same update routine that each
 * reload uses. Links and buttons that lead away go through one routine, which awaits the leave
 * check before it navigates. The page data sits behind a shared pointer, so a navigation that is
 * still waiting can read it.
 */
#include "kosten_seite_ansicht.h"

#include "anfragen_karte.h"
#include "ergebnis_karte.h"
#include "kosten_seitenkarten.h"
#include "weitere_kosten_karte.h"
#include "zumietung_karte.h"

#include "core/json/jsonwert.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"
#include "core/ui/verweis.h"
#include "core/ui/zweispalten.h"
#include "features/projekte/models/projekt.h"
#include "navigation/navigationcontroller.h"
#include "navigation/verlassenschutz.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel::kosten {

namespace {

constexpr qreal kostenKrumenGroesse = 12.5;

// A project without a number is shown by its id: id 42 with an empty number gives "42".
QString kostenNummerOderId(const KostenSeite &seite)
{
    return seite.projektNumber.isEmpty() ? QString::number(seite.projektId) : seite.projektNumber;
}

QLabel *kostenKrumenText(const QString &text)
{
    return textLabel(text, Schrift::klein());
}

} // namespace

// The scroll page starts without content because the inner widget is built here first and set at
// the end.
KostenSeiteAnsicht::KostenSeiteAnsicht(const KostenSeite &seite, Melde melde, ProviderContainer &container,
                                       QWidget *parent)
    : RollSeite(nullptr, parent),
      m_container(container),
      m_melde(std::move(melde)),
      m_seite(std::make_shared<KostenSeite>(seite))
{
    setObjectName(QStringLiteral("kosten-ansicht"));
    auto *innen = new QWidget;
    auto *liste = new QVBoxLayout(innen);
    liste->setContentsMargins(20, 12, 20, 28);
    liste->setSpacing(0);

    auto *krumen = new QWidget;
    krumen->setObjectName(QStringLiteral("kosten-krumen"));
    auto *fluss = new FliessLayout(6, 2, krumen);
    fluss->setContentsMargins(0, 0, 0, 0);
    auto *projekte = new Verweis(QStringLiteral("Projekte"), [this] {
        gehe([](NavigationController &n) { n.geheZu(Bereich::projekte); });
    }, KnopfEnde::ohne, kostenKrumenGroesse);
    projekte->setObjectName(QStringLiteral("kosten-krume-projekte"));
    fluss->addWidget(projekte);
    fluss->addWidget(kostenKrumenText(QStringLiteral("›")));
    // Created without text, like the title below; the update at the end of the constructor fills
    // both in.
    m_krumeProjekt = new Verweis(QString(), [this] { _zumProjekt(); }, KnopfEnde::ohne, kostenKrumenGroesse);
    m_krumeProjekt->setObjectName(QStringLiteral("kosten-krume-projekt"));
    fluss->addWidget(m_krumeProjekt);
    fluss->addWidget(kostenKrumenText(QStringLiteral("›")));
    auto *hier = kostenKrumenText(QStringLiteral("Wirtschaftlichkeit"));
    hier->setObjectName(QStringLiteral("kosten-krume-hier"));
    fluss->addWidget(hier);
    liste->addWidget(krumen);
    liste->addSpacing(8);

    auto *kopf = new QHBoxLayout;
    kopf->setSpacing(12);
    m_titel = textLabel(QString(), Schrift::titelGross());
    m_titel->setObjectName(QStringLiteral("kosten-titel"));
    m_titel->setWordWrap(true);
    kopf->addWidget(m_titel, 1);
    auto *zumProjekt = new Knopf({.text = QStringLiteral("Zum Projekt"), .onPressed = [this] { _zumProjekt(); }});
    zumProjekt->setObjectName(QStringLiteral("kosten-zum-projekt"));
    kopf->addWidget(zumProjekt, 0, Qt::AlignTop);
    liste->addLayout(kopf);
    liste->addSpacing(14);

    // The cards get this wrapper instead of the navigation itself, so their links cannot skip the
    // leave check.
    const Gehe weiter = [this](std::function<void(NavigationController &)> wohin) { gehe(std::move(wohin)); };
    m_anfragen = new AnfragenKarte(seite, m_melde, m_container);
    m_personal = new PersonalKostenKarte(seite, weiter);
    m_weitere = new WeitereKostenKarte(seite, m_melde, m_container);
    QWidget *links = untereinander({m_anfragen, m_personal, m_weitere});
    // Relies on the column being laid out by a QVBoxLayout, since the cast is not checked. The
    // sub-hire card is managed in this same layout.
    auto *haupt = static_cast<QVBoxLayout *>(links->layout());
    // The key is built from the sub-hire data. While it stays the same, the card is kept and
    // updated; a different key replaces the card, and input typed into the old one goes with it.
    m_zumietung = std::make_unique<GeschluesselteKinder<KostenSeite, ZumietungKarte>>(
        haupt, [](const KostenSeite &s) { return QStringLiteral("zum-") + zumietung_karte::zumietAbdruck(s); },
        [this](const KostenSeite &s) { return new ZumietungKarte(s, m_melde, m_container); },
        [](ZumietungKarte *karte, const KostenSeite &s) { karte->zeige(s); });
    m_ergebnis = new ErgebnisKarte(seite.ergebnis);
    m_nachschlagen = new NachschlagenKarte(seite, [this] { _zumProjekt(); }, weiter);
    m_spalten = new ZweiSpalten(links, untereinander({m_ergebnis, m_nachschlagen}), zweiSpaltenAb, seitenBreite,
                                spaltenLuecke);
    m_spalten->setObjectName(QStringLiteral("kosten-spalten"));
    liste->addWidget(m_spalten);
    liste->addStretch(1);
    setWidget(innen);
    // Has to come after all cards exist, because it calls each of them. It also creates the
    // sub-hire card, which has no other place of creation.
    zeige(seite);
}

void KostenSeiteAnsicht::zeige(const KostenSeite &seite)
{
    *m_seite = seite;
    m_krumeProjekt->setzeText(kostenNummerOderId(seite));
    m_titel->setText(seite.projektName);
    // The list holds exactly one page, so there is one sub-hire card at a time.
    m_zumietung->setze(QList<KostenSeite>{seite});
    m_anfragen->zeige(seite);
    m_personal->zeige(seite);
    m_weitere->zeige(seite);
    m_ergebnis->zeige(seite.ergebnis);
    m_nachschlagen->zeige(seite);
}

void KostenSeiteAnsicht::gehe(std::function<void(NavigationController &)> wohin)
{
    // The container is taken as a pointer of its own, so the task does not reach through this
    // widget after waiting for the answer.
    ProviderContainer *container = &m_container;
    m_scope.starte([container, wohin = std::move(wohin)]() -> QCoro::Task<> {
        const bool darf = co_await navigation::darfVerlassen(*container);
        if (!darf)
            co_return;
        // The navigation is fetched only after the check has agreed; a refusal ends the task
        // before the target routine runs.
        wohin(container->read(navigationProvider.notifier()));
    });
}

void KostenSeiteAnsicht::_zumProjekt()
{
    // Shares the object that a reload overwrites in place. If new data arrives while the leave
    // question is open, the navigation uses the new values.
    const std::shared_ptr<const KostenSeite> seite = m_seite;
    gehe([seite](NavigationController &n) {
        for (const OffenesProjekt &offen : n.state().offene) {
            if (offen.projektId != seite->projektId)
                continue;
            // Coming from the project, this page is the tab's last page itself: then the
            // project's page opens at its first tab, as a new tab would.
            if (offen.letzteSeite && std::holds_alternative<KostenZiel>(*offen.letzteSeite))
                n.zeigeProjekt(seite->projektId, Reiter::positionen);
            else
                n.zeigeProjekt(seite->projektId);
            // Ends the routine at the first tab of this project, so that no second tab is opened
            // below.
            return;
        }
        // Reached only when no tab holds the project. A Projekt is built from the four values at
        // hand, which saves loading it before the tab opens.
        const JsonWert projekt = JsonWert::objekt({{"id", seite->projektId},
                                                   {"number", seite->projektNumber},
                                                   {"name", seite->projektName},
                                                   {"status", seite->projektStatus}});
        n.oeffneProjekt(Projekt::fromJson(projekt));
    });
}

} // namespace quorvel::kosten
