// The project list from the sidebar with a search, and the project picker by Strg+O; both open
// projects in tabs.

#include "rundgang.h"

#include "core/async/warten.h"
#include "support/widgets.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

namespace quorvel::demo {

namespace {

QCoro::Task<bool> projekteRundgang(DemoKontext &demo)
{
    QWidget *fenster = demo.fenster();

    // The project list from the sidebar: open projects, newest first, two pages of them.
    test::klicke(test::finde(QStringLiteral("seitenleiste-projekte"), fenster));
    const std::function<QWidget *()> liste = [fenster] {
        auto *anzahl = test::finde<QLabel>(QStringLiteral("projekte-anzahl"), fenster);
        return anzahl && !anzahl->text().isEmpty() ? anzahl : nullptr;
    };
    QWidget *listeDa = co_await demo.warteAuf(liste);
    if (!listeDa)
        co_return demo.fehlt(QStringLiteral("die Projektliste"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("projektliste"));

    // A search goes out once the typing has paused; a row opens its project in a tab.
    demo.gibEin(QStringLiteral("projekte-suche"), QStringLiteral("Stadtwerke"));
    QWidget *zeile = co_await demo.warteAufSchluessel(QStringLiteral("projekte-zeile-1014"));
    if (!zeile)
        co_return demo.fehlt(QStringLiteral("der Suchtreffer"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("projektsuche"));
    test::klicke(zeile);
    QWidget *reiter = co_await demo.warteAufSchluessel(QStringLiteral("projektleiste-1014"));
    if (!reiter)
        co_return demo.fehlt(QStringLiteral("der Reiter des Projekts"));

    // The project picker by Strg+O: the recently opened and the running projects, then a search.
    // Shortcuts go to the active window; the question about the server left none active.
    fenster->activateWindow();
    QWidget *shell = test::finde(QStringLiteral("shell"), fenster);
    shell->setFocus(Qt::OtherFocusReason);
    co_await schlafe(100);
    QTest::keyClick(shell, Qt::Key_O, Qt::ControlModifier);
    const std::function<QWidget *()> waehler = [] { return test::finde(QStringLiteral("projekt-waehler-treffer-1014")); };
    QWidget *waehlerDa = co_await demo.warteAuf(waehler);
    if (!waehlerDa)
        co_return demo.fehlt(QStringLiteral("die Projektwahl"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("projektwahl"));
    demo.gibEin(QStringLiteral("projekt-waehler-suche"), QStringLiteral("P-2026-016"));
    const std::function<QWidget *()> gesucht = [] { return test::finde(QStringLiteral("projekt-waehler-treffer-1016")); };
    QWidget *gesuchtDa = co_await demo.warteAuf(gesucht);
    if (!gesuchtDa)
        co_return demo.fehlt(QStringLiteral("der Treffer der Projektwahl"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QWidget *zweiter = co_await demo.warteAufSchluessel(QStringLiteral("projektleiste-1016"));
    if (!zweiter)
        co_return demo.fehlt(QStringLiteral("der Reiter des zweiten Projekts"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("projekte"));
    co_return true;
}

} // namespace

QUORVEL_DEMO_RUNDGANG(5, projekteRundgang, "Projektliste und Projektwahl")

} // namespace quorvel::demo
