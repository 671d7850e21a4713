// The firm's network participation in the settings: the tab "Netz" with the draft terms and the
// missing items, a check of the connection that finds them entered, and the joining with the
// terms confirmed.

#include "rundgang.h"

#include "core/async/warten.h"
#include "support/widgets.h"

#include <QScrollArea>
#include <QScrollBar>

namespace quorvel::demo {

namespace {

// Shows the part of the tab where `schluessel` stands (the whole tab scrolls).
void zeigeStelle(DemoKontext &demo, const QString &schluessel)
{
    auto *rolle = test::finde<QScrollArea>(QStringLiteral("netz-rolle"), demo.fenster());
    QWidget *w = test::finde(schluessel, demo.fenster());
    if (rolle && w)
        rolle->ensureWidgetVisible(w, 0, 40);
}

QCoro::Task<bool> netzTeilnahmeRundgang(DemoKontext &demo)
{
    // "Import" is the last tab once "Netz" is offered before it.
    static const DemoKontext::Schritt oeffnen[] = {
        {"seitenleiste-einstellungen", true, nullptr},
        {"reiter-7", false, nullptr},
        {"reiter-6", true, nullptr},
        {"netz-karte-teilnahme", false, "einstellungen-netz"},
        {"netz-pruefen", true, nullptr},
        {"netz-pruef-saetze", false, nullptr},
    };
    const bool offen = co_await demo.gehe(oeffnen);
    if (!offen)
        co_return false;
    co_await schlafe(300);
    zeigeStelle(demo, QStringLiteral("netz-pruef-saetze"));
    demo.speichere(QStringLiteral("einstellungen-netz-geprueft"));
    static const DemoKontext::Schritt beitreten[] = {
        {"netz-bedingungen-bestaetigen", true, nullptr},
        {"netz-teilnahme", true, nullptr},
        {"netz-speichern", true, nullptr},
    };
    const bool geklickt = co_await demo.gehe(beitreten);
    if (!geklickt)
        co_return false;
    const bool gespeichert =
        co_await demo.warteAufMeldung(QStringLiteral("Netz-Einstellungen gespeichert."), QStringLiteral("Netz beigetreten"));
    if (!gespeichert)
        co_return false;
    // The redrawn cards appear with the next turn of the event loop.
    co_await schlafe(300);
    zeigeStelle(demo, QStringLiteral("netz-bedingungen-bestaetigt"));
    demo.speichere(QStringLiteral("einstellungen-netz-beigetreten"));
    co_return true;
}

} // namespace

QUORVEL_DEMO_RUNDGANG(590, netzTeilnahmeRundgang, "Netz-Teilnahme")

} // namespace quorvel::demo
