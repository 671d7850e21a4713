// The crew area from the sidebar, a freelancer's page, the form for a new one (an e-mail address
// that is taken, then a creation whose trades the server refuses), the trades with a new skill
// and one that freelancers still have.

#include "rundgang.h"

#include "core/api/api_providers.h"
#include "core/async/warten.h"
#include "core/json/jsonwert.h"
#include "core/providers/provider.h"
#include "core/ui/fehlerkasten.h"
#include "support/widgets.h"

#include <QDialog>
#include <QScrollArea>
#include <QScrollBar>

namespace quorvel::demo {

namespace {

// A new freelancer: first with an address another freelancer has, then with his own one and a
// trade, while the server refuses the trades once; he is created all the same.
QCoro::Task<bool> anlegenRundgang(DemoKontext &demo)
{
    // Expects the empty form to be open. The same form is saved twice, so what the first, refused
    // save leaves in the fields is used by the second.
    QWidget *fenster = demo.fenster();
    demo.gibEin(QStringLiteral("first_name"), QStringLiteral("Lena"));
    demo.gibEin(QStringLiteral("last_name"), QStringLiteral("Berger"));
    demo.gibEin(QStringLiteral("email"), QStringLiteral("david.klein@mail.example"));
    test::klicke(test::finde(QStringLiteral("formular-speichern"), fenster));
    // Finding the box is not enough: it counts only when it holds an error, so an empty box that
    // is already part of the form does not end the wait too early.
    const std::function<QWidget *()> fehler = [fenster]() -> QWidget * {
        auto *kasten = test::finde<Fehlerkasten>(QStringLiteral("fehlerkasten"), fenster);
        return kasten && !kasten->fehler().isEmpty() ? kasten : nullptr;
    };
    QWidget *kasten = co_await demo.warteAuf(fehler);
    if (!kasten)
        co_return demo.fehlt(QStringLiteral("der Hinweis auf die vergebene E-Mail-Adresse"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("freelancer-mail-vergeben"));

    // Only the address is replaced. First and last name are still those typed before the refused
    // save, and the message expected below names them.
    demo.gibEin(QStringLiteral("email"), QStringLiteral("lena.berger@mail.example"));
    // The trade is clicked before its rate is typed; both keys carry the same number, 1.
    test::klicke(test::finde(QStringLiteral("gewerk-1"), fenster));
    demo.gibEin(QStringLiteral("satz-1"), QStringLiteral("480"));
    const auto client = demo.container().read(apiClientProvider);
    const JsonWert ablehnen = JsonWert::objekt({{QStringLiteral("gewerke_ablehnen"), true}});
    // Awaited before the save is clicked: the server has to know that it shall refuse the trades
    // before the creation reaches it, otherwise the half-saved state would not come about.
    co_await client->post(QStringLiteral("/demo/freelancer"), ablehnen);
    test::klicke(test::finde(QStringLiteral("formular-speichern"), fenster));
    // The creation is reported although the trades are refused, so this message alone does not
    // tell whether the switch worked; the state saved below shows the outcome.
    const bool angelegt = co_await demo.warteAufMeldung(QStringLiteral("Freelancer «Lena Berger» angelegt."),
                                                        QStringLiteral("die Meldung zum neuen Freelancer"));
    if (!angelegt)
        co_return false;
    // The message and the change to the new page are two separate waits, because the message may
    // be up before the contact card is.
    QWidget *seite = co_await demo.warteAufSchluessel(QStringLiteral("karte-kontakt"));
    if (!seite)
        co_return demo.fehlt(QStringLiteral("die Seite des neuen Freelancers"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("freelancer-halb-gespeichert"));
    co_return true;
}

// A new skill, then the delete of one that a freelancer entered in the portal meanwhile.
QCoro::Task<bool> gewerkeRundgang(DemoKontext &demo)
{
    // Expects the page with the trades and skills to be open, as freelancerRundgang leaves it. The
    // second half is a delete that has to fail: success here is the server's refusal.
    QWidget *fenster = demo.fenster();
    demo.gibEin(QStringLiteral("skill-neu"), QStringLiteral("Höhentauglichkeit"));
    test::klicke(test::finde(QStringLiteral("skill-anlegen"), fenster));
    // The walk counts on the new skill getting the number 15. If the demo data changes so that
    // another number is given, the wait ends here without a row.
    QWidget *neu = co_await demo.warteAufSchluessel(QStringLiteral("skill-zeile-15"));
    if (!neu)
        co_return demo.fehlt(QStringLiteral("der neue Skill"));
    // The maximum is read after the new row has appeared, so that the scroll goes to the end of
    // the list as it is now.
    if (auto *seite = test::finde(QStringLiteral("gewerke-seite"), fenster)) {
        QScrollBar *leiste = seite->findChild<QScrollArea *>()->verticalScrollBar();
        leiste->setValue(leiste->maximum());
    }
    QWidget *zeile = test::finde(QStringLiteral("skill-zeile-14"), fenster);
    if (!zeile)
        co_return demo.fehlt(QStringLiteral("der Skill «Motorsäge»"));
    // The key of the delete button has no number of its own, so it is searched inside the row; a
    // search from the window could hit another row's button.
    test::klicke(test::finde(QStringLiteral("loeschen"), zeile));
    // Searched without a root widget, since the question is a dialog of its own and not looked for
    // inside the page.
    const std::function<QWidget *()> frage = [] { return test::finde<QDialog>(QStringLiteral("frage")); };
    QWidget *loeschenFrage = co_await demo.warteAuf(frage);
    if (!loeschenFrage)
        co_return demo.fehlt(QStringLiteral("die Frage vor dem Löschen"));
    test::klicke(test::finde(QStringLiteral("frage-bestaetigen"), loeschenFrage));
    // The refusal comes only after the question is confirmed. The expected text ends before the
    // part that says where the skill is in use, so that part may change with the demo data.
    const bool abgelehnt = co_await demo.warteAufMeldung(QStringLiteral("Der Skill ist bei"),
                                                         QStringLiteral("die Meldung zum belegten Skill"));
    if (!abgelehnt)
        co_return false;
    co_await schlafe(300);
    demo.speichere(QStringLiteral("skill-belegt"));
    co_return true;
}

// Goes from the list to one freelancer's page, back over the breadcrumb and into the form for a
// new one. The two parts that follow each rely on the page the walk has reached before them, so
// their order is fixed and a failure ends the walk.
QCoro::Task<bool> freelancerRundgang(DemoKontext &demo)
{
    static const DemoKontext::Schritt liste[] = {
        {"seitenleiste-freelancer", true, nullptr},
        {"freelancer-zeile-101", false, "freelancer"},
        {"freelancer-zeile-110", true, nullptr},
        {"karte-kontakt", false, "freelancer-seite"},
        {"brotkrumen-bereich", true, nullptr},
        {"freelancer-anlegen", true, nullptr},
        {"neu", false, "freelancer-anlegen"},
    };
    const bool ok = co_await demo.gehe(liste);
    if (!ok)
        co_return false;
    const bool angelegt = co_await anlegenRundgang(demo);
    if (!angelegt)
        co_return false;
    // anlegenRundgang ends on the new freelancer's page, so the breadcrumb has to lead back to the
    // list first; the button for the trades is reached from there.
    static const DemoKontext::Schritt zuDenGewerken[] = {
        {"brotkrumen-bereich", true, nullptr},
        {"freelancer-gewerke", true, nullptr},
        {"tabelle-skill", false, "gewerke"},
    };
    const bool gewerke = co_await demo.gehe(zuDenGewerken);
    if (!gewerke)
        co_return false;
    const bool tabellen = co_await gewerkeRundgang(demo);
    co_return tabellen;
}

} // namespace

QUORVEL_DEMO_RUNDGANG(50, freelancerRundgang, "Freelancer, Gewerke und Skills")

} // namespace quorvel::demo
