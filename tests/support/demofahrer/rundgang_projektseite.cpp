// The page of the gala with its accepted offer, the side column and the project form; the
// brewery's summer party with its expired offer, set to «Bestätigt» although equipment is
// missing; a new project from the project list, created and opened in its tab.

#include "rundgang.h"

#include "core/async/warten.h"
#include "support/widgets.h"

#include <QComboBox>

namespace quorvel::demo {

namespace {

// Three parts run in the order gala, status, new project, and the first failure ends the walk. The
// first two click project tabs that must already be open in the tab bar, whereas the new project
// is reached from the sidebar. Fixed paths are written as tables of steps for demo.gehe, each with
// a key, whether it is clicked, and the name of a picture or null; filling in forms and handling
// dialogs is done by hand between them.
QCoro::Task<bool> neuesProjekt(DemoKontext &demo)
{
    static const DemoKontext::Schritt hin[] = {
        {"seitenleiste-projekte", true, nullptr},
        {"projekte-neu", true, nullptr},
    };
    const bool da = co_await demo.gehe(hin);
    if (!da)
        co_return false;
    QWidget *kunde = co_await demo.warteAufSchluessel(QStringLiteral("customer_id"));
    if (!kunde)
        co_return demo.fehlt(QStringLiteral("das Projektformular"));
    demo.gibEin(QStringLiteral("name"), QStringLiteral("Sommerkonzert im Park"));
    // The cast is not checked at run time, so the key "customer_id" must stay on a QComboBox.
    test::waehle(static_cast<QComboBox *>(kunde), QStringLiteral("Kammerphilharmonie Rhein e. V. (K-10061)"));
    co_await schlafe(400);
    demo.speichere(QStringLiteral("projekt-neu"));
    test::klicke(test::finde(QStringLiteral("formular-speichern"), demo.fenster()));
    // The tab's key contains the number of the project just created, so the walk counts on the
    // demo server assigning 1069.
    QWidget *reiter = co_await demo.warteAufSchluessel(QStringLiteral("projektleiste-1069"));
    if (!reiter)
        co_return demo.fehlt(QStringLiteral("der Reiter des neuen Projekts"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("projekt-angelegt"));
    co_return true;
}

// The steps go from the page into the project form and back: "projekt-daten" opens the form, which
// is pictured once "projekt-1014" is there, and "projekt-krume" returns to the page, confirmed by
// "projekt-kopf".
QCoro::Task<bool> galaSeite(DemoKontext &demo)
{
    static const DemoKontext::Schritt schritte[] = {
        {"projektleiste-1014", true, nullptr},
        {"angebot-banner", false, nullptr},
        {"begleit-summen", false, "projekt-seite"},
        {"projekt-daten", true, nullptr},
        {"projekt-1014", false, "projekt-bearbeiten"},
        {"projekt-krume", true, nullptr},
        {"projekt-kopf", false, nullptr},
    };
    const bool ok = co_await demo.gehe(schritte);
    co_return ok;
}

QCoro::Task<bool> statusMitEngpass(DemoKontext &demo)
{
    // The deadline is pictured first, while the status is still the old one.
    static const DemoKontext::Schritt hin[] = {
        {"projektleiste-1016", true, nullptr},
        {"angebot-frist", false, "projekt-frist"},
    };
    const bool da = co_await demo.gehe(hin);
    if (!da)
        co_return false;
    QWidget *auswahl = co_await demo.warteAufSchluessel(QStringLiteral("status-auswahl"));
    if (!auswahl)
        co_return demo.fehlt(QStringLiteral("die Statuswahl"));
    // Choosing the entry is not enough; the status is sent off by the separate button clicked
    // next.
    test::waehle(static_cast<QComboBox *>(auswahl), QStringLiteral("Bestätigt"));
    test::klicke(test::finde(QStringLiteral("status-uebernehmen"), demo.fenster()));
    // Despite its name, the variable holds the button that acknowledges the notice; the dialog
    // itself is its window(), which is what gets pictured.
    QWidget *dialog = co_await demo.warteAufSchluessel(QStringLiteral("technik-fehlt-verstanden"), QStringLiteral("technik-fehlt"));
    if (!dialog)
        co_return demo.fehlt(QStringLiteral("der Hinweis «Technik fehlt»"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("technik-fehlt"), dialog->window());
    test::klicke(dialog);
    // No wait follows the last click, so true means the notice appeared and was acknowledged.
    co_return true;
}

QCoro::Task<bool> projektseiteRundgang(DemoKontext &demo)
{
    const bool gala = co_await galaSeite(demo);
    if (!gala)
        co_return false;
    const bool status = co_await statusMitEngpass(demo);
    if (!status)
        co_return false;
    const bool neu = co_await neuesProjekt(demo);
    co_return neu;
}

} // namespace

// Needs the tabs of projects 1014 and 1016, which the project list walk, registered with 5, opens;
// this walk does not open them itself.
QUORVEL_DEMO_RUNDGANG(200, projektseiteRundgang, "Projektseite, Status und neues Projekt")

} // namespace quorvel::demo
