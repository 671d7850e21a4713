// Staffing a demand of the spring gala: whom to ask for "Rigging", two requests sent with their
// result, and the hall technician entered by hand.

#include "rundgang.h"

#include "core/async/warten.h"
#include "core/providers/provider.h"
#include "navigation/navigationcontroller.h"
#include "support/widgets.h"

#include <QDialog>
#include <QScrollArea>

namespace quorvel::demo {

namespace {

constexpr qint64 besetzungGala = 1014;

void besetzungImBild(QWidget *w)
{
    for (QWidget *eltern = w->parentWidget(); eltern; eltern = eltern->parentWidget()) {
        if (auto *roll = qobject_cast<QScrollArea *>(eltern)) {
            roll->ensureWidgetVisible(w, 0, 40);
            return;
        }
    }
}

QCoro::Task<bool> besetzungRundgang(DemoKontext &demo)
{
    demo.container().read(navigationProvider.notifier()).zeigeBedarf(932, besetzungGala);
    // Two candidates ticked, each scrolled into view first: the card builds its rows as they come
    // into view.
    const QStringList haekchen{QStringLiteral("kandidat-haken-103"), QStringLiteral("kandidat-haken-106")};
    for (const QString &haken : haekchen) {
        QWidget *kandidat = co_await demo.warteAufZeile(QStringLiteral("kandidaten-zeilen"), haken);
        if (!kandidat)
            co_return demo.fehlt(QStringLiteral("die Karte «Wen fragen?» des Bedarfs «Rigging»"));
        test::klicke(kandidat);
    }
    co_await schlafe(300);
    besetzungImBild(test::finde(QStringLiteral("kandidaten-anfragen"), demo.fenster()));
    co_await schlafe(200);
    demo.speichere(QStringLiteral("bedarf-kandidaten"));

    test::klicke(test::finde(QStringLiteral("kandidaten-anfragen"), demo.fenster()));
    QWidget *ja = co_await demo.warteAufSchluessel(QStringLiteral("frage-bestaetigen"), QStringLiteral("frage"));
    if (!ja)
        co_return demo.fehlt(QStringLiteral("die Frage «Anfragen verschicken?»"));
    test::klicke(ja);
    QWidget *schliessen = co_await demo.warteAufSchluessel(QStringLiteral("ergebnis-schliessen"),
                                                           QStringLiteral("anfrage-ergebnis"));
    if (!schliessen)
        co_return demo.fehlt(QStringLiteral("das Ergebnis der Anfragen"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("anfragen-ergebnis"), test::finde<QDialog>(QStringLiteral("anfrage-ergebnis")));
    test::klicke(schliessen);

    // The hall technician, entered by hand with his firm and phone.
    demo.container().read(navigationProvider.notifier()).zeigeBedarf(934, besetzungGala);
    QWidget *eintrag = co_await demo.warteAufSchluessel(QStringLiteral("extern-eintrag"));
    if (!eintrag)
        co_return demo.fehlt(QStringLiteral("der Eintrag von Hand des Bedarfs «Hallentechnik»"));
    besetzungImBild(eintrag);
    co_await schlafe(300);
    demo.speichere(QStringLiteral("bedarf-extern"));
    // The gala's tab goes back to the project page, where the walks after this one find it.
    demo.container().read(navigationProvider.notifier()).zeigeProjekt(besetzungGala, Reiter::unterlagen);
    QWidget *dispo = co_await demo.warteAufSchluessel(QStringLiteral("dispo-gitter"));
    if (!dispo)
        co_return demo.fehlt(QStringLiteral("die Dispo der Frühjahrsgala"));
    co_return true;
}

} // namespace

QUORVEL_DEMO_RUNDGANG(310, besetzungRundgang, "Besetzung eines Bedarfs")

} // namespace quorvel::demo
