// A new project from the project list: the form with the customer's discount and contacts,
// created and opened in its tab.

#include "rundgang.h"

#include "core/async/warten.h"
#include "support/widgets.h"

#include <QComboBox>

namespace quorvel::demo {

namespace {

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
    test::waehle(static_cast<QComboBox *>(kunde), QStringLiteral("Kammerphilharmonie Rhein e. V. (K-10061)"));
    co_await schlafe(400);
    demo.speichere(QStringLiteral("projekt-neu"));
    test::klicke(test::finde(QStringLiteral("formular-speichern"), demo.fenster()));
    QWidget *reiter = co_await demo.warteAufSchluessel(QStringLiteral("projektleiste-1069"));
    if (!reiter)
        co_return demo.fehlt(QStringLiteral("der Reiter des neuen Projekts"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("projekt-angelegt"));
    co_return true;
}

QCoro::Task<bool> projektseiteRundgang(DemoKontext &demo)
{
    const bool neu = co_await neuesProjekt(demo);
    co_return neu;
}

} // namespace

QUORVEL_DEMO_RUNDGANG(200, projektseiteRundgang)

} // namespace quorvel::demo
