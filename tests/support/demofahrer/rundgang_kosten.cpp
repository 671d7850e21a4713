// The cost page of the spring gala: opened from the contribution margin in its project's side
// column, with its crew costs and the lookup card, and back to the project with "Zum Projekt".

#include "rundgang.h"

#include "core/async/warten.h"
#include "support/widgets.h"

#include <QWidget>

namespace quorvel::demo {

namespace {

QCoro::Task<bool> kostenRundgang(DemoKontext &demo)
{
    static const DemoKontext::Schritt seite[] = {
        {"projektleiste-1014", true, nullptr},
        {"begleit-deckungsbeitrag", true, nullptr},
        {"karte-personal", false, nullptr},
        {"karte-nachschlagen", false, nullptr},
    };
    const bool da = co_await demo.gehe(seite);
    if (!da)
        co_return false;
    co_await schlafe(400);
    demo.speichere(QStringLiteral("kosten"));

    test::klicke(test::finde(QStringLiteral("kosten-zum-projekt"), demo.fenster()));
    QWidget *weg = co_await demo.warteAuf([&demo]() -> QWidget * {
        return test::finde(QStringLiteral("kosten-seite"), demo.fenster()) ? nullptr : demo.fenster();
    });
    if (!weg)
        co_return demo.fehlt(QStringLiteral("das Projekt nach „Zum Projekt“"));
    co_await schlafe(400);
    demo.speichere(QStringLiteral("kosten-zum-projekt"));
    co_return true;
}

} // namespace

QUORVEL_DEMO_RUNDGANG(420, kostenRundgang)

} // namespace quorvel::demo
