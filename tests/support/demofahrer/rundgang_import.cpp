// The image loading dialog of an import run, from the token to the last portion.

#include "rundgang.h"

#include "core/async/taskscope.h"
#include "core/async/warten.h"
#include "features/datenimport/presentation/import_inhalt.h"
#include "support/widgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>

#include <optional>

namespace quorvel::demo {

namespace {

QCoro::Task<bool> importRundgang(DemoKontext &demo)
{
    QWidget *fenster = demo.fenster();
    // The settings page that lists the runs is not built yet, so the walk opens the dialog over
    // the shell as the import page will.
    TaskScope scope(QStringLiteral("Bilderdialog"));
    QWidget *seite = test::finde(QStringLiteral("shell"), fenster);
    scope.starte([seite] { return import_inhalt::zeigeBilderDialog(seite, 3, 18, std::nullopt); });
    const std::function<QWidget *()> bilderDialog = [] { return test::finde<QDialog>(QStringLiteral("bilder-dialog")); };
    QWidget *bilder = co_await demo.warteAuf(bilderDialog);
    if (!bilder)
        co_return demo.fehlt(QStringLiteral("der Dialog der Bilder"));
    co_await schlafe(200);
    demo.speichere(QStringLiteral("bilder-token"), bilder);
    demo.gibEin(QStringLiteral("bilder-token"), QStringLiteral("demo-rentman-token"));
    test::klicke(test::finde(QStringLiteral("bilder-starten"), bilder));
    const std::function<QWidget *()> halb = [bilder] {
        auto *stand = test::finde<QLabel>(QStringLiteral("bilder-stand"), bilder);
        return stand && stand->text().startsWith(QStringLiteral("8 von")) ? stand : nullptr;
    };
    QWidget *haelfte = co_await demo.warteAuf(halb);
    if (!haelfte)
        co_return demo.fehlt(QStringLiteral("der Fortschritt der Bilder"));
    demo.speichere(QStringLiteral("bilder-laden"), bilder);
    const std::function<QWidget *()> fertig = [bilder] {
        auto *knopf = test::finde<QAbstractButton>(QStringLiteral("bilder-schliessen"), bilder);
        return knopf && knopf->text() == QStringLiteral("Schliessen") ? knopf : nullptr;
    };
    QWidget *schliessen = co_await demo.warteAuf(fertig);
    if (!schliessen)
        co_return demo.fehlt(QStringLiteral("das Ende des Ladens"));
    co_await schlafe(100);
    demo.speichere(QStringLiteral("bilder-fertig"), bilder);
    test::klicke(schliessen);

    // The window takes keys again once the dialog and its dimmed layer are gone and it is the
    // active window again.
    const std::function<QWidget *()> ohneDialog = [fenster]() -> QWidget * {
        const bool offen = test::finde<QDialog>(QStringLiteral("bilder-dialog"))
                           || test::finde(QStringLiteral("abdunkelung"), fenster);
        if (offen)
            return nullptr;
        fenster->activateWindow();
        return QApplication::activeWindow() == fenster ? fenster : nullptr;
    };
    QWidget *frei = co_await demo.warteAuf(ohneDialog);
    if (!frei)
        co_return demo.fehlt(QStringLiteral("das Fenster ohne Dialog"));
    co_return true;
}

} // namespace

QUORVEL_DEMO_RUNDGANG(440, importRundgang)

} // namespace quorvel::demo
