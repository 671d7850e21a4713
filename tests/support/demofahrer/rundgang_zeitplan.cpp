// The schedule tab of P-2026-043 "Stadtfest Kassel": the tasks with a done and an overdue one,
// a task entered at the milestone "Abnahme", and the periods of the equipment positions.

#include "rundgang.h"

#include "core/async/warten.h"
#include "core/providers/provider.h"
#include "navigation/navigationcontroller.h"
#include "support/widgets.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>

namespace quorvel::demo {

namespace {

// The key of the calendar further down, kalender-1043-true, carries the same number as a literal,
// so a change here has to be made there too.
constexpr qint64 zeitplanStadtfest = 1043;

// Climbs the chain of parents to the nearest scroll area and scrolls only that one, keeping 40
// pixels free above or below the widget. A widget that lies in no scroll area stays where it is.
void zeitplanImFenster(QWidget *w)
{
    for (QWidget *eltern = w->parentWidget(); eltern; eltern = eltern->parentWidget()) {
        if (auto *roll = qobject_cast<QScrollArea *>(eltern)) {
            roll->ensureWidgetVisible(w, 0, 40);
            return;
        }
    }
}

// Each stage waits for a widget by its key before it acts, then pauses and takes a picture. A wait
// that comes back with null ends the tour with the result of demo.fehlt(), so later stages can
// count on the project being open.
QCoro::Task<bool> zeitplanRundgang(DemoKontext &demo)
{
    // The reference is kept across the waits and used again at the end to change the tab, so the
    // controller has to outlive the whole tour.
    auto &navigation = demo.container().read(navigationProvider.notifier());
    navigation.zeigeProjekt(zeitplanStadtfest, Reiter::zeitplan);
    QWidget *aufgabe = co_await demo.warteAufSchluessel(QStringLiteral("aufgabe-401"));
    if (!aufgabe)
        co_return demo.fehlt(QStringLiteral("die Aufgaben des Stadtfests"));
    // The wait above ends as soon as the widget is found. The pause suspends only this coroutine,
    // so the event loop can go on laying out and painting before the picture.
    co_await schlafe(300);
    demo.speichere(QStringLiteral("zeitplan-aufgaben"));

    auto *titel = test::finde<QLineEdit>(QStringLiteral("aufgabe-titel-eingabe"), demo.fenster());
    auto *bezug = test::finde<QComboBox>(QStringLiteral("aufgabe-bezug"), demo.fenster());
    if (!titel || !bezug)
        co_return demo.fehlt(QStringLiteral("die Eingabe einer Aufgabe"));
    titel->setFocus();
    test::tippe(titel, QStringLiteral("Absperrgitter bestellen"));
    test::waehle(bezug, bezug->itemText(bezug->findText(QStringLiteral("Abnahme"), Qt::MatchContains)));
    auto *versatz = test::finde<QLineEdit>(QStringLiteral("aufgabe-versatz"), demo.fenster());
    versatz->setFocus();
    test::tippe(versatz, QStringLiteral("-4"));
    test::klicke(test::finde(QStringLiteral("aufgabe-eintragen"), demo.fenster()));
    // The new row is known only by the number 501. If the entered task gets another one, the tour
    // ends here.
    QWidget *neu = co_await demo.warteAufSchluessel(QStringLiteral("aufgabe-501"));
    if (!neu)
        co_return demo.fehlt(QStringLiteral("die eingetragene Aufgabe"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("zeitplan-aufgabe-eingetragen"));

    QWidget *zeitraum = co_await demo.warteAufSchluessel(QStringLiteral("zr-302"));
    if (!zeitraum)
        co_return demo.fehlt(QStringLiteral("die Zeiträume der Positionen"));
    zeitplanImFenster(zeitraum);
    co_await schlafe(300);
    demo.speichere(QStringLiteral("zeitplan-zeitraeume"));

    // The table of phases and milestones: a phase renamed in place, then saved.
    QWidget *abbau = co_await demo.warteAufSchluessel(QStringLiteral("phase:104"));
    // Searching inside the row picks its own name field, and the null passed on for a missing row
    // lets one check cover both cases.
    auto *abbauName = abbau ? test::finde<QLineEdit>(QStringLiteral("zeile-name"), abbau) : nullptr;
    if (!abbauName)
        co_return demo.fehlt(QStringLiteral("die Zeile der Phase «Abbau»"));
    zeitplanImFenster(abbau);
    abbauName->setFocus();
    // Moves the cursor behind the text without selecting it, so that the typed words extend the
    // name.
    abbauName->end(false);
    test::tippe(abbauName, QStringLiteral(" und Verladen"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("zeitplan-tabelle-geaendert"));
    test::klicke(test::finde(QStringLiteral("zeile-speichern"), abbau));
    // No key tells when the saving is done, so a fixed pause stands in for a wait.
    co_await schlafe(800);
    demo.speichere(QStringLiteral("zeitplan-tabelle-gespeichert"));

    // The calendar at the end of the tab, at two weeks and at one.
    QWidget *kalender = co_await demo.warteAufSchluessel(QStringLiteral("kalender-1043-true"));
    if (!kalender)
        co_return demo.fehlt(QStringLiteral("der Kalender des Stadtfests"));
    co_await schlafe(300);
    zeitplanImFenster(test::finde(QStringLiteral("kalender-legende"), kalender));
    co_await schlafe(200);
    demo.speichere(QStringLiteral("zeitplan-kalender-zwei-wochen"));
    auto *woche = test::finde(QStringLiteral("kalender-zoom-7"), kalender);
    if (!woche)
        co_return demo.fehlt(QStringLiteral("die Wahl der Zoomstufe"));
    test::klicke(woche);
    co_await schlafe(300);
    demo.speichere(QStringLiteral("zeitplan-kalender-eine-woche"));

    // The strip above the positions, closed and open.
    navigation.zeigeProjekt(zeitplanStadtfest, Reiter::positionen);
    QWidget *streifen = co_await demo.warteAufSchluessel(QStringLiteral("kalender-streifen-kopf"));
    if (!streifen)
        co_return demo.fehlt(QStringLiteral("die Projektübersicht über den Positionen"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("positionen-kalender-zu"));
    // One click turns the strip over and nothing checks its state before, so the names of both
    // pictures hold only if it starts closed.
    test::klicke(streifen);
    co_await schlafe(300);
    demo.speichere(QStringLiteral("positionen-kalender-offen"));
    co_return true;
}

} // namespace

QUORVEL_DEMO_RUNDGANG(650, zeitplanRundgang, "Zeitplan und Kalender")

} // namespace quorvel::demo
