/*
 * Builds the page from a breadcrumb, an explanation box and two sections, all in one scrolling
 * column. Each section joins a list provider to a table: a loaded list is converted to `Eintrag`
 * values and passed to the table, and a retry invalidates that provider alone. The page itself
 * holds no list data; the tables do their own writing, and the reload comes back through the
 * observed providers.
 */
#include "gewerke_screen.h"

#include "navigation/navigationcontroller.h"
#include "navigation/verlassenschutz.h"
#include "core/ui/absatz.h"
#include "core/ui/asyncview.h"
#include "core/ui/farben.h"
#include "core/ui/kasten.h"
#include "core/ui/krumen.h"
#include "core/ui/rollseite.h"
#include "core/ui/schrift.h"
#include "gewerk_providers.h"
#include "gewerke_tabelle.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quorvel {

namespace {

using gewerke_screen::Art;
using gewerke_screen::Eintrag;
using gewerke_screen::Tabelle;

// The view's callbacks outlive this call, so `art` and `hinweis` are copied into them, while the
// container and the provider are held by reference. Pass only providers with static lifetime, such
// as the two global ones, and a container that outlives the page.
template<class T>
QWidget *abschnitt(ProviderContainer &container, const FutureProvider<QList<T>> &provider, Art art,
                   const QString &fehlertext, const QString &hinweis)
{
    auto *ansicht = new AsyncView<QList<T>>(
        [art, hinweis, &container](const QList<T> &liste, QWidget *bisher) -> QWidget * {
            // The table of the previous load is filled again instead of being replaced, otherwise
            // its rows and the text typed into them would be lost. The cast relies on `bisher`
            // being the table that this same lambda returned earlier.
            auto *tabelle = bisher ? static_cast<Tabelle *>(bisher) : new Tabelle(art, hinweis, container);
            QList<Eintrag> eintraege;
            for (const T &g : liste)
                eintraege.append(Eintrag::aus(g));
            tabelle->zeige(eintraege);
            return tabelle;
        },
        fehlertext, [&container, &provider] { container.invalidate(provider); });
    ansicht->beobachte(provider, container);
    return ansicht;
}

QList<AbsatzTeil> erklaerung()
{
    return {{QStringLiteral("Gewerke"), 600},
            {QStringLiteral(" sind grob und tragen den Tagessatz – danach sucht ihr Leute aus. ")},
            {QStringLiteral("Skills"), 600},
            {QStringLiteral(" sind fein und tragen eure Einstufung: Wer ist an der EVS zu Hause, wer spricht Englisch, "
                            "wer fährt Stapler. Der Freelancer sieht die Einstufung nicht.")}};
}

} // namespace

GewerkeScreen::GewerkeScreen(QWidget *parent, ProviderContainer &container) : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("gewerke-seite"));
    auto *innen = new QWidget;
    auto *spalte = new QVBoxLayout(innen);
    spalte->setContentsMargins(20, 12, 20, 28);
    spalte->setSpacing(0);

    // Leaving is a coroutine because `darfVerlassen` may have to wait for an answer; on a no the
    // page stays as it is.
    spalte->addWidget(new Krumen(QStringLiteral("Freelancer"), [this] {
        m_scope.starte([this]() -> QCoro::Task<> {
            const bool darf = co_await navigation::darfVerlassen(m_container);
            if (!darf)
                co_return;
            m_container.read(navigationProvider.notifier()).geheZu(Bereich::freelancer);
        });
    }, QStringLiteral("Gewerke und Skills")));
    spalte->addSpacing(8);
    spalte->addWidget(textLabel(QStringLiteral("Gewerke und Skills"), Schrift::titelGross()));
    spalte->addSpacing(14);

    auto *kasten = new Kasten({.kind = new Absatz(Schrift::klein(), erklaerung()), .rand = farbe::rand});
    kasten->setObjectName(QStringLiteral("gewerke-erklaerung"));
    spalte->addWidget(kasten);
    spalte->addSpacing(18);

    spalte->addWidget(textLabel(QStringLiteral("Gewerke"), Schrift::titel()));
    spalte->addSpacing(10);
    spalte->addWidget(abschnitt(
        m_container, gewerkeProvider, Art::gewerk, QStringLiteral("Die Gewerke konnten nicht geladen werden."),
        QStringLiteral("Nach diesen Gewerken sucht ihr Leute aus, und der Freelancer trägt zu jedem seinen Tagessatz ein. "
                       "Ein Gewerk, das ihr nicht mehr braucht, setzt ihr besser auf «nicht aktiv» statt es zu löschen – "
                       "dann verschwindet es aus der Auswahl, ohne dass hinterlegte Sätze verloren gehen.")));
    spalte->addSpacing(16);
    spalte->addWidget(textLabel(QStringLiteral("Skills"), Schrift::titel()));
    spalte->addSpacing(10);
    // Skills pass an empty hint, for which the table leaves out the hint box.
    spalte->addWidget(abschnitt(m_container, skillsProvider, Art::skill,
                                QStringLiteral("Die Skills konnten nicht geladen werden."), QString()));
    // Takes up the spare height, so that short lists stay at the top.
    spalte->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new RollSeite(innen));
}

} // namespace quorvel
