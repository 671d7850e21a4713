// The account dialogs of the sidebar's foot: the signed-in devices and the sender.

#include "rundgang.h"

#include "core/async/warten.h"
#include "support/widgets.h"

#include <QDialog>

namespace quorvel::demo {

namespace {

// Two dialogs one after the other from the foot of the sidebar. The first is closed before the
// second is opened.
QCoro::Task<bool> kontoRundgang(DemoKontext &demo)
{
    QWidget *fenster = demo.fenster();

    // The signed-in devices, and the question before one of them is signed off.
    test::klicke(test::finde(QStringLiteral("fuss-geraete"), fenster));
    // The device with the number 5 has to be in the demo data; its button is also the sign that
    // the list is loaded.
    QWidget *abmelden = co_await demo.warteAufSchluessel(QStringLiteral("geraet-abmelden-5"), QStringLiteral("geraete-dialog"));
    if (!abmelden)
        co_return demo.fehlt(QStringLiteral("die Geräteliste"));
    // Kept for the rest of this part: the list stays open under the question and is searched again
    // after the device is gone.
    QDialog *geraete = test::finde<QDialog>(QStringLiteral("geraete-dialog"));
    co_await schlafe(200);
    demo.speichere(QStringLiteral("geraete"), geraete);
    test::klicke(abmelden);
    const std::function<QWidget *()> frage = [] { return test::finde<QDialog>(QStringLiteral("frage")); };
    QWidget *abmeldenFrage = co_await demo.warteAuf(frage);
    if (!abmeldenFrage)
        co_return demo.fehlt(QStringLiteral("die Frage vor dem Abmelden"));
    co_await schlafe(200);
    demo.speichere(QStringLiteral("geraet-abmelden"), abmeldenFrage);
    test::klicke(test::finde(QStringLiteral("frage-bestaetigen"), abmeldenFrage));
    // Waits for something to disappear. As a wait succeeds with a widget, the dialog itself is
    // returned once the button is no longer found, and nullptr as long as it still is.
    const std::function<QWidget *()> weg = [geraete]() -> QWidget * {
        return test::finde(QStringLiteral("geraet-abmelden-5"), geraete) ? nullptr : geraete;
    };
    QWidget *ohneGeraet = co_await demo.warteAuf(weg);
    if (!ohneGeraet)
        co_return demo.fehlt(QStringLiteral("die Liste ohne das abgemeldete Gerät"));
    test::klicke(test::finde(QStringLiteral("geraete-schliessen"), geraete));

    // The own reply-to address.
    test::klicke(test::finde(QStringLiteral("fuss-absender"), fenster));
    QWidget *adresse = co_await demo.warteAufSchluessel(QStringLiteral("absender-adresse"), QStringLiteral("absender-dialog"));
    if (!adresse)
        co_return demo.fehlt(QStringLiteral("die Absender-Einstellung"));
    QDialog *absender = test::finde<QDialog>(QStringLiteral("absender-dialog"));
    co_await schlafe(200);
    demo.speichere(QStringLiteral("absender"), absender);
    // Left by the cancel button: the walk only shows the setting and types no address, so there is
    // nothing to save.
    test::klicke(test::finde(QStringLiteral("absender-abbrechen"), absender));
    co_return true;
}

} // namespace

QUORVEL_DEMO_RUNDGANG(10, kontoRundgang, "Konto: Geräte und Absender")

} // namespace quorvel::demo
