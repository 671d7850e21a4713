// A network request on the cost page of the spring gala: the radio links asked of a partner, with
// the partner's promise; a wished change whose quantity fails the check, then the award after
// its question, which the server's message confirms.

#include "rundgang.h"

#include "core/async/warten.h"
#include "support/widgets.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QWidget>

namespace quorvel::demo {

namespace {

// Takes one network request on a project's cost page through two actions. First a change is
// entered with a quantity that the check refuses, and its dialog is cancelled; then the same
// request is awarded through a question. The award comes second because it replaces the actions on
// the card, which the last wait uses as proof that the page has caught up. A missing widget at one
// of the waits ends the tour with false.
QCoro::Task<bool> netzAnfrageRundgang(DemoKontext &demo)
{
    // The award button stands here with false, as its click has to wait until the wished change
    // has been shown.
    static const DemoKontext::Schritt seite[] = {
        {"projektleiste-1014", true, nullptr},
        {"begleit-deckungsbeitrag", true, nullptr},
        {"netz-aktion-raus-77-zuschlagen", false, nullptr},
    };
    const bool da = co_await demo.gehe(seite);
    if (!da)
        co_return false;
    auto *ansicht = qobject_cast<QScrollArea *>(test::finde(QStringLiteral("kosten-ansicht"), demo.fenster()));
    // Scrolling serves the picture alone: if the view or the card is missing, the tour goes on
    // unscrolled.
    if (QWidget *karte = test::finde(QStringLiteral("anfrage-9006"), demo.fenster()); ansicht && karte)
        ansicht->ensureWidgetVisible(karte, 0, 40);
    co_await schlafe(400);
    demo.speichere(QStringLiteral("netz-anfrage-kosten"));

    test::klicke(test::finde(QStringLiteral("netz-aktion-raus-77-aenderung_wuenschen"), demo.fenster()));
    QWidget *menge = co_await demo.warteAufSchluessel(QStringLiteral("netz-feld-aenderung_wuenschen-menge"),
                                                      QStringLiteral("netz-felder-aenderung_wuenschen"));
    if (!menge)
        co_return demo.fehlt(QStringLiteral("die Felder der Änderung"));
    // Selecting the old quantity lets the typing replace it; with a 6 in the field and the cursor
    // behind it, the result would otherwise be 69.
    static_cast<QLineEdit *>(menge)->selectAll();
    test::tippe(menge, QStringLiteral("9"));
    // The quantity 9 has to fail the check: menge and its window are used again below for the
    // picture and for cancelling, so the dialog must still be open.
    test::klicke(test::finde(QStringLiteral("netz-dialog-aenderung_wuenschen"), menge->window()));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("netz-felder-dialog"), menge->window());
    test::klicke(test::finde(QStringLiteral("netz-dialog-abbrechen"), menge->window()));

    test::klicke(test::finde(QStringLiteral("netz-aktion-raus-77-zuschlagen"), demo.fenster()));
    QWidget *ja = co_await demo.warteAufSchluessel(QStringLiteral("frage-bestaetigen"), QStringLiteral("frage"));
    if (!ja)
        co_return demo.fehlt(QStringLiteral("die Frage vor dem Zuschlag"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("netz-anfrage-frage"), ja->window());
    // The click comes after the picture because it answers the question, and ja belongs to that
    // dialog.
    test::klicke(ja);
    const bool gemeldet = co_await demo.warteAufMeldung(QStringLiteral("Funkstrecke"), QStringLiteral("die Meldung nach dem Zuschlag"));
    if (!gemeldet)
        co_return false;
    // The button for cancelling the order shows that the card has its new state; the message alone
    // would not prove that.
    QWidget *neu = co_await demo.warteAufSchluessel(QStringLiteral("netz-aktion-raus-77-stornieren"));
    if (!neu)
        co_return demo.fehlt(QStringLiteral("die Karte nach dem Zuschlag"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("netz-anfrage-zuschlag"));
    co_return true;
}

} // namespace

QUORVEL_DEMO_RUNDGANG(540, netzAnfrageRundgang, "Netzanfrage von der Kostenseite")

} // namespace quorvel::demo
