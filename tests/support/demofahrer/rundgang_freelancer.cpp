// The crew area from the sidebar, a freelancer's page, the form for a new one, the trades with a
// new skill and one that freelancers still have.

#include "rundgang.h"

#include "core/async/warten.h"
#include "core/ui/meldungsleiste.h"
#include "support/widgets.h"

#include <QDialog>
#include <QScrollArea>
#include <QScrollBar>

namespace quorvel::demo {

namespace {

// A new skill, then the delete of one that a freelancer entered in the portal meanwhile.
QCoro::Task<bool> gewerkeRundgang(DemoKontext &demo)
{
    QWidget *fenster = demo.fenster();
    demo.gibEin(QStringLiteral("skill-neu"), QStringLiteral("Höhentauglichkeit"));
    test::klicke(test::finde(QStringLiteral("skill-anlegen"), fenster));
    QWidget *neu = co_await demo.warteAufSchluessel(QStringLiteral("skill-zeile-15"));
    if (!neu)
        co_return demo.fehlt(QStringLiteral("der neue Skill"));
    if (auto *seite = test::finde(QStringLiteral("gewerke-seite"), fenster)) {
        QScrollBar *leiste = seite->findChild<QScrollArea *>()->verticalScrollBar();
        leiste->setValue(leiste->maximum());
    }
    QWidget *zeile = test::finde(QStringLiteral("skill-zeile-14"), fenster);
    if (!zeile)
        co_return demo.fehlt(QStringLiteral("der Skill «Motorsäge»"));
    test::klicke(test::finde(QStringLiteral("loeschen"), zeile));
    const std::function<QWidget *()> frage = [] { return test::finde<QDialog>(QStringLiteral("frage")); };
    QWidget *loeschenFrage = co_await demo.warteAuf(frage);
    if (!loeschenFrage)
        co_return demo.fehlt(QStringLiteral("die Frage vor dem Löschen"));
    test::klicke(test::finde(QStringLiteral("frage-bestaetigen"), loeschenFrage));
    const std::function<QWidget *()> abgelehnt = [fenster]() -> QWidget * {
        Meldungsleiste *leiste = Meldungsleiste::von(fenster);
        return leiste && leiste->text().startsWith(QStringLiteral("Der Skill ist bei")) ? leiste : nullptr;
    };
    QWidget *meldung = co_await demo.warteAuf(abgelehnt);
    if (!meldung)
        co_return demo.fehlt(QStringLiteral("die Meldung zum belegten Skill"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("skill-belegt"));
    co_return true;
}

QCoro::Task<bool> freelancerRundgang(DemoKontext &demo)
{
    static const DemoKontext::Schritt schritte[] = {
        {"seitenleiste-freelancer", true, nullptr},
        {"freelancer-zeile-101", false, "freelancer"},
        {"freelancer-zeile-110", true, nullptr},
        {"karte-kontakt", false, "freelancer-seite"},
        {"brotkrumen-bereich", true, nullptr},
        {"freelancer-anlegen", true, nullptr},
        {"neu", false, "freelancer-anlegen"},
        {"formular-gewerke", true, nullptr},
        {"tabelle-skill", false, "gewerke"},
    };
    const bool ok = co_await demo.gehe(schritte);
    if (!ok)
        co_return false;
    const bool tabellen = co_await gewerkeRundgang(demo);
    co_return tabellen;
}

} // namespace

QUORVEL_DEMO_RUNDGANG(50, freelancerRundgang)

} // namespace quorvel::demo
