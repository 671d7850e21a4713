// The documents area from the sidebar, a project's documents tab reached from a row's project,
// a new offer with a fixed number, and its send dialog.

#include "rundgang.h"

#include "core/async/warten.h"
#include "support/widgets.h"

#include <QDialog>

namespace quorvel::demo {

namespace {

// Turns a project's draft into an offer with a fixed number, then opens the send dialog for it
// without sending. belegeRundgang first leads from the documents list to the project's documents
// tab, where festschreibenRundgang finds its button. The message about the new offer is awaited
// before versandRundgang looks for the send button on the offer's page. The three parts therefore
// work only in this order, and each returns false to end the walk.
QCoro::Task<bool> festschreibenRundgang(DemoKontext &demo)
{
    test::klicke(test::finde(QStringLiteral("beleg-festschreiben"), demo.fenster()));
    QWidget *ja = co_await demo.warteAufSchluessel(QStringLiteral("bestaetigen-ja"), QStringLiteral("bestaetigen"));
    if (!ja)
        co_return demo.fehlt(QStringLiteral("die Frage vor dem Festschreiben"));
    co_await schlafe(200);
    demo.speichere(QStringLiteral("beleg-festschreiben"), test::finde<QDialog>(QStringLiteral("bestaetigen")));
    test::klicke(ja);
    const bool fest = co_await demo.warteAufMeldung(QStringLiteral("Angebot AN-2026-"),
                                                    QStringLiteral("die Meldung zum neuen Angebot"));
    co_return fest;
}

// The new offer's page and its send dialog with a new CC row's suggestions, which the walk
// leaves with "Abbrechen".
QCoro::Task<bool> versandRundgang(DemoKontext &demo)
{
    static const DemoKontext::Schritt seite[] = {
        {"beleg-senden", false, "beleg-seite"},
        {"beleg-senden", true, nullptr},
    };
    const bool ok = co_await demo.gehe(seite);
    if (!ok)
        co_return false;
    // The cancel button serves as the sign that the dialog is open and is kept for the click at
    // the end. The dialog has to stay open in between, as both pointers are used across the waits.
    QWidget *abbrechen = co_await demo.warteAufSchluessel(QStringLiteral("versand-abbrechen"), QStringLiteral("beleg-versand"));
    if (!abbrechen)
        co_return demo.fehlt(QStringLiteral("den Versanddialog"));
    co_await schlafe(300);
    auto *dialog = test::finde<QDialog>(QStringLiteral("beleg-versand"));
    demo.speichere(QStringLiteral("beleg-versand"), dialog);
    // Adds an empty CC row, whose suggestions appear under the key of row 0. The dialog is
    // pictured once before and once with them.
    test::klicke(test::finde(QStringLiteral("empf-plus-cc"), dialog));
    QWidget *suche = co_await demo.warteAufSchluessel(QStringLiteral("empf-suche-cc-0"), QStringLiteral("beleg-versand"));
    if (!suche)
        co_return demo.fehlt(QStringLiteral("die Vorschläge einer neuen CC-Zeile"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("beleg-empfaenger"), dialog);
    test::klicke(abbrechen);
    co_return true;
}

// Reaches the project through the row of document 151, so that the tab opened next belongs to that
// document's project.
QCoro::Task<bool> belegeRundgang(DemoKontext &demo)
{
    static const DemoKontext::Schritt bereich[] = {
        {"seitenleiste-belege", true, nullptr},
        {"beleg-zeile-151", false, "belege"},
        {"beleg-projekt-151", true, nullptr},
        {"reiter-belege", true, nullptr},
        {"projekt-belege-tabelle", false, "projekt-belege"},
    };
    const bool ok = co_await demo.gehe(bereich);
    if (!ok)
        co_return false;
    const bool fest = co_await festschreibenRundgang(demo);
    if (!fest)
        co_return false;
    const bool versand = co_await versandRundgang(demo);
    co_return versand;
}

} // namespace

QUORVEL_DEMO_RUNDGANG(280, belegeRundgang, "Dokumente")

} // namespace quorvel::demo
