// The availability matrix from the sidebar, then with the search "Kabel", which finds more
// articles than the matrix reads (its banner); the category tree with an open edit panel.

#include "rundgang.h"

#include "core/async/warten.h"
#include "core/providers/provider.h"
#include "features/material/presentation/verfuegbarkeit_providers.h"
#include "support/widgets.h"

#include <functional>

namespace quorvel::demo {

namespace {

QCoro::Task<bool> verfuegbarkeitRundgang(DemoKontext &demo)
{
    static const DemoKontext::Schritt matrix[] = {
        {"seitenleiste-verfuegbarkeit", true, nullptr},
        {"matrix", false, "verfuegbarkeit"},
    };
    const bool gezeigt = co_await demo.gehe(matrix);
    if (!gezeigt)
        co_return false;
    // The search goes out once the typing has paused; the matrix shows the cables when their
    // figures are there.
    demo.gibEin(QStringLiteral("verfuegbarkeit-suche"), QStringLiteral("Kabel"));
    ProviderContainer &container = demo.container();
    QWidget *fenster = demo.fenster();
    const std::function<QWidget *()> kabelGeladen = [&container, fenster]() -> QWidget * {
        const bool geladen = container.read(material::belegungsFilterProvider).suche == u"Kabel"
                             && container.read(material::belegungProvider).hasValue()
                             && !container.read(material::belegungProvider).isLoading();
        return geladen ? test::finde(QStringLiteral("unvollstaendig"), fenster) : nullptr;
    };
    QWidget *banner = co_await demo.warteAuf(kabelGeladen);
    if (!banner)
        co_return demo.fehlt(QStringLiteral("der Hinweis auf die nicht gelesenen Kabel"));
    co_await schlafe(500);
    demo.speichere(QStringLiteral("verfuegbarkeit-kabel"));

    static const DemoKontext::Schritt baum[] = {
        {"seitenleiste-kategorien", true, nullptr},
        {"kategorie-2", false, nullptr},
        {"kategorie-aendern", true, nullptr},
        {"kategorie-panel", false, "kategorien"},
    };
    const bool ok = co_await demo.gehe(baum);
    co_return ok;
}

} // namespace

QUORVEL_DEMO_RUNDGANG(230, verfuegbarkeitRundgang, "Verfügbarkeit und Kategorien")

} // namespace quorvel::demo
