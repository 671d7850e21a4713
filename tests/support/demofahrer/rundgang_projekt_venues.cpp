// The venues of projects: P-2026-018 with its hand-typed location takes a venue created on the
// spot in the choice dialog, after the question about replacing the location; P-2026-043 shows its
// three venues with the drift of one and the live view of the main place, and its dispatch tab
// the places of the dispatch sheet.

#include "rundgang.h"

#include "core/async/warten.h"
#include "core/providers/provider.h"
#include "navigation/navigationcontroller.h"
#include "support/widgets.h"

#include <QLineEdit>
#include <QScrollArea>

#include <utility>

namespace quorvel::demo {

namespace {

// Two projects are walked in turn: ortAufnehmen changes the first by adding a venue through three
// stacked windows, and ortStadtfestZeigen only opens views of the second. In the dialogs the
// awaited widget usually serves twice, as proof that the window is up and, through window(), as
// the way to the window to be pictured. Both parts scroll or wait before saving, and the second
// part is skipped when the first fails.
constexpr qint64 ortStadtpark = 1018;
constexpr qint64 ortStadtfest = 1043;

// Climbs from the widget to its nearest enclosing QScrollArea and scrolls just far enough to show
// it, with a vertical margin of 40 pixels. The widget must not be null; without a scroll area
// around it nothing happens.
void ortImFenster(QWidget *w)
{
    for (QWidget *eltern = w->parentWidget(); eltern; eltern = eltern->parentWidget()) {
        if (auto *roll = qobject_cast<QScrollArea *>(eltern)) {
            roll->ensureWidgetVisible(w, 0, 40);
            return;
        }
    }
}

// A venue made in the quick dialog on top of the choice, taken in replacing the typed location.
QCoro::Task<bool> ortAufnehmen(DemoKontext &demo)
{
    auto &navigation = demo.container().read(navigationProvider.notifier());
    navigation.zeigeProjekt(ortStadtpark, Reiter::venues);
    QWidget *aufnehmen = co_await demo.warteAufSchluessel(QStringLiteral("pv-aufnehmen"));
    if (!aufnehmen)
        co_return demo.fehlt(QStringLiteral("der Reiter «Venues» der Kulturnacht"));
    co_await schlafe(300);
    // Taken before the button is clicked, as the rest of this walk adds a venue and the empty tab
    // is gone afterwards.
    demo.speichere(QStringLiteral("projekt-venues-leer"));

    test::klicke(aufnehmen);
    QWidget *wahl = co_await demo.warteAufSchluessel(QStringLiteral("venue-wahl-1001"), QStringLiteral("venue-wahl"));
    if (!wahl)
        co_return demo.fehlt(QStringLiteral("den Dialog «Venue aufnehmen»"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("venue-wahl"), wahl->window());

    test::klicke(test::finde(QStringLiteral("venue-wahl-neu"), wahl->window()));
    QWidget *schnell = co_await demo.warteAufSchluessel(QStringLiteral("venue-schnell-anlegen"), QStringLiteral("venue-schnell"));
    if (!schnell)
        co_return demo.fehlt(QStringLiteral("den Dialog «Neue Venue anlegen» über der Wahl"));
    // The fields are sought inside this window only, since the choice dialog and the main window
    // are still open behind it.
    QWidget *dialog = schnell->window();
    // std::pair{...} turns each literal into a const char pointer, so all four entries have the
    // same type despite their different lengths, as the braced list requires.
    for (const auto &[schluessel, text] : {std::pair{"venue-name", "Parkbühne Kassel"}, std::pair{"venue-strasse", "Fuldaaue 4"},
                                          std::pair{"venue-plz", "34121"}, std::pair{"venue-ort", "Kassel"}}) {
        QWidget *feld = test::finde(QString::fromLatin1(schluessel), dialog);
        // The key belongs to a widget around the input, so the line edit is taken from its
        // descendants; findChild does not consider the widget itself. A missing field and a field
        // without a line edit end in the same report.
        auto *zeile = feld ? feld->findChild<QLineEdit *>() : nullptr;
        if (!zeile)
            co_return demo.fehlt(QStringLiteral("das Feld %1 im Dialog").arg(QString::fromLatin1(schluessel)));
        zeile->setFocus(Qt::MouseFocusReason);
        // The texts hold umlauts and are read as UTF-8; as Latin-1 the two bytes of the "ü" in
        // "Parkbühne" would become two characters. The keys are plain ASCII, for which Latin-1 is
        // enough.
        test::tippe(zeile, QString::fromUtf8(text));
    }
    co_await schlafe(300);
    demo.speichere(QStringLiteral("venue-schnell-wahl"), schnell->window());
    // The widget awaited above is the create button itself, so it can be clicked directly.
    test::klicke(schnell);

    // The venue is not taken in until this question is confirmed; the awaited widget is the
    // confirming button, and its window is the question.
    QWidget *frage = co_await demo.warteAufSchluessel(QStringLiteral("frage-bestaetigen"), QStringLiteral("frage"));
    if (!frage)
        co_return demo.fehlt(QStringLiteral("die Frage «Veranstaltungsort ersetzen?»"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("venue-ersetzen-frage"), frage->window());
    test::klicke(frage);
    const bool aufgenommen = co_await demo.warteAufMeldung(QStringLiteral("Venue aufgenommen."), QStringLiteral("die Aufnahme"));
    if (!aufgenommen)
        co_return false;
    // The message reports the success, but the picture needs the new block on the page, hence a
    // second wait. The number is fixed, so the demo server must give the new entry 601.
    QWidget *block = co_await demo.warteAufSchluessel(QStringLiteral("pv-601"));
    if (!block)
        co_return demo.fehlt(QStringLiteral("die aufgenommene Parkbühne"));
    co_await schlafe(400);
    demo.speichere(QStringLiteral("projekt-venues-aufgenommen"));
    co_return true;
}

// The Stadtfest's venues with the drift of the hidden one and the live view of the main place,
// then its dispatch tab.
QCoro::Task<bool> ortStadtfestZeigen(DemoKontext &demo)
{
    auto &navigation = demo.container().read(navigationProvider.notifier());
    navigation.zeigeProjekt(ortStadtfest, Reiter::venues);
    QWidget *live = co_await demo.warteAufSchluessel(QStringLiteral("pv-live-1001"));
    if (!live)
        co_return demo.fehlt(QStringLiteral("die Venues des Stadtfests"));
    test::klicke(live);
    // Clicking the switch only starts the live view; its content has a key of its own and is
    // awaited before the picture.
    QWidget *inhalt = co_await demo.warteAufSchluessel(QStringLiteral("pv-live-inhalt-1001"));
    if (!inhalt)
        co_return demo.fehlt(QStringLiteral("die Live-Ansicht der Stadthalle Godesberg"));
    co_await schlafe(400);
    demo.speichere(QStringLiteral("projekt-venues-live"));
    // No wait here: the page has been up since the live view was opened, so this mark must already
    // be there, and null is reported at once.
    QWidget *drift = test::finde(QStringLiteral("pv-unterschied-503"), demo.fenster());
    if (!drift)
        co_return demo.fehlt(QStringLiteral("die geänderte Venue im Stadtfest"));
    ortImFenster(drift);
    co_await schlafe(300);
    demo.speichere(QStringLiteral("projekt-venues-unterschied"));

    navigation.zeigeProjekt(ortStadtfest, Reiter::unterlagen);
    QWidget *karte = co_await demo.warteAufSchluessel(QStringLiteral("dispo-orte"));
    if (!karte)
        co_return demo.fehlt(QStringLiteral("die Orte im Dispoblatt des Stadtfests"));
    co_await schlafe(300);
    // The first pause lets the layout settle, so that scrolling works with final positions; the
    // second lets the scrolled view be painted before it is saved.
    ortImFenster(karte);
    co_await schlafe(200);
    demo.speichere(QStringLiteral("dispo-orte"));
    co_return true;
}

// The parts use different projects, so the second needs nothing the first created; the order only
// decides which pictures exist after a failure.
QCoro::Task<bool> projektVenuesRundgang(DemoKontext &demo)
{
    const bool aufgenommen = co_await ortAufnehmen(demo);
    if (!aufgenommen)
        co_return false;
    const bool gezeigt = co_await ortStadtfestZeigen(demo);
    co_return gezeigt;
}

} // namespace

QUORVEL_DEMO_RUNDGANG(360, projektVenuesRundgang, "Venues der Projekte")

} // namespace quorvel::demo
