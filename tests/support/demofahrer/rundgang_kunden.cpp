// The customers (the first page, the second one, the deactivated records and a search) and the
// suppliers, opened from the sidebar.

#include "rundgang.h"

#include "core/async/warten.h"
#include "support/widgets.h"

#include <QWidget>

namespace quorvel::demo {

namespace {

QCoro::Task<bool> kundenRundgang(DemoKontext &demo)
{
    QWidget *kunden = co_await demo.oeffneBereich(QStringLiteral("seitenleiste-kunden"),
                                                  QStringLiteral("bereich-kunden"), QStringLiteral("kunde-firma"));
    if (!kunden)
        co_return false;
    co_await schlafe(500);
    demo.speichere(QStringLiteral("kunden"));

    QWidget *weiter = test::finde(QStringLiteral("blaettern-weiter"), kunden);
    if (!weiter)
        co_return demo.fehlt(QStringLiteral("der Knopf „weiter“ der Kunden"));
    test::klicke(weiter);
    co_await schlafe(1000);
    demo.speichere(QStringLiteral("kunden-seite-2"));

    // Back to page 1 with the deactivated records, dimmed.
    test::klicke(test::finde(QStringLiteral("kunden-stillgelegte"), kunden));
    co_await schlafe(1000);
    demo.speichere(QStringLiteral("kunden-stillgelegte"));

    // The search goes out once the typing has paused, and starts again on page 1.
    demo.gibEin(QStringLiteral("kunden-suche"), QStringLiteral("Messe"));
    co_await schlafe(1000);
    demo.speichere(QStringLiteral("kunden-suche"));

    QWidget *lieferanten = co_await demo.oeffneBereich(
        QStringLiteral("seitenleiste-lieferanten"), QStringLiteral("bereich-lieferanten"), QStringLiteral("kunde-firma"));
    if (!lieferanten)
        co_return false;
    co_await schlafe(500);
    demo.speichere(QStringLiteral("lieferanten"));
    co_return true;
}

} // namespace

QUORVEL_DEMO_RUNDGANG(470, kundenRundgang, "Kunden und Lieferanten")

} // namespace quorvel::demo
