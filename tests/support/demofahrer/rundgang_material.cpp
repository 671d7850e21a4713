// The catalogue's three areas from the sidebar: the equipment (also with a search), the services
// and the goods for sale.

#include "rundgang.h"

#include "core/async/warten.h"

namespace quorvel::demo {

namespace {

QCoro::Task<bool> materialRundgang(DemoKontext &demo)
{
    struct Bereich
    {
        const char *eintrag;
        const char *seite;
        const char *zeile; // a row of the list, waited for
        const char *bild;
    };
    static const Bereich bereiche[] = {
        {"seitenleiste-material", "material-inhalt", "artikel-name", "technik"},
        {"seitenleiste-dienstleistungen", "dienstleistungen-inhalt", "dienst-name", "dienstleistungen"},
        {"seitenleiste-verkaufsware", "verkaufsware-inhalt", "artikel-name", "verkaufsware"},
    };
    for (const Bereich &b : bereiche) {
        const QString seite = QString::fromLatin1(b.seite);
        QWidget *gezeigt =
            co_await demo.oeffneBereich(QString::fromLatin1(b.eintrag), seite, QString::fromLatin1(b.zeile));
        if (!gezeigt)
            co_return false;
        co_await schlafe(500);
        demo.speichere(QString::fromLatin1(b.bild));
        if (seite == u"material-inhalt") {
            // The search goes out once the typing has paused.
            demo.gibEin(QStringLiteral("filter-suche"), QStringLiteral("d&b"));
            co_await schlafe(1000);
            demo.speichere(QStringLiteral("technik-suche"));
        }
    }
    co_return true;
}

} // namespace

QUORVEL_DEMO_RUNDGANG(210, materialRundgang, "Technik, Dienstleistungen, Verkaufsware")

} // namespace quorvel::demo
