// The mailbox of "Stadtfest Kassel" with an offer and an undelivered dispatch mail opened, and
// the audit log on its second page.
#include "rundgang.h"

#include "core/async/warten.h"
#include "core/providers/provider.h"
#include "navigation/navigationcontroller.h"
#include "support/widgets.h"

namespace quorvel::demo {

namespace {

// The mailbox is opened by project number and two mail headers are clicked one after the other, so
// that a single picture covers both mails. The same navigation notifier then switches to the log,
// where the walk pages to older entries and checks the page by its text. A wait that yields null
// ends the walk at that point.
constexpr qint64 postfachProjekt = 1043;

QCoro::Task<bool> postfachRundgang(DemoKontext &demo)
{
    // Kept as a reference across the waits and used again for the log, so the notifier must
    // outlive the whole walk.
    auto &navigation = demo.container().read(navigationProvider.notifier());
    navigation.zeigeProjekt(postfachProjekt, Reiter::postfach);
    QWidget *angebot = co_await demo.warteAufSchluessel(QStringLiteral("mail-kopf-501"));
    if (!angebot)
        co_return demo.fehlt(QStringLiteral("das Postfach des Stadtfests Kassel"));
    test::klicke(angebot);
    QWidget *fehler = co_await demo.warteAufSchluessel(QStringLiteral("mail-kopf-502"));
    if (!fehler)
        co_return demo.fehlt(QStringLiteral("die nicht zugestellte Dispo"));
    test::klicke(fehler);
    co_await schlafe(300);
    demo.speichere(QStringLiteral("postfach-offen"));

    navigation.geheZu(Bereich::protokoll);
    QWidget *aelter = co_await demo.warteAufSchluessel(QStringLiteral("protokoll-aelter"));
    if (!aelter)
        co_return demo.fehlt(QStringLiteral("das Protokoll"));
    test::klicke(aelter);
    // The page label can exist on page one already, so its key alone proves nothing; its text
    // decides. The blank after the 2 matters: without it a label beginning "Seite 20" would match
    // too.
    const std::function<QWidget *()> seiteZwei = [&demo]() -> QWidget * {
        QWidget *seite = test::finde(QStringLiteral("protokoll-seite"), demo.fenster());
        return seite && test::angezeigterText(seite).startsWith(QStringLiteral("Seite 2 ")) ? seite : nullptr;
    };
    QWidget *zwei = co_await demo.warteAuf(seiteZwei);
    if (!zwei)
        co_return demo.fehlt(QStringLiteral("die zweite Seite des Protokolls"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("protokoll-seite-2"));
    co_return true;
}

} // namespace

QUORVEL_DEMO_RUNDGANG(780, postfachRundgang, "Postfach und Protokoll")

} // namespace quorvel::demo
