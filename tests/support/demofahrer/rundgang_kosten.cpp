// The cost page of the spring gala: opened from the contribution margin in its project's side
// column, with its result, crew costs and the lookup card; the sub-hire of a position saved, a
// save the server refuses (the demo server's switch), a lessor's offer filed and another
// removed; the further costs with a new line, a refused one and a changed one; its supplier
// requests, an award with the
// order that follows, a reminder that brings back the repeat question (the demo server's
// switch), and back to the project with "Zum Projekt".

#include "rundgang.h"

#include "core/api/api_providers.h"
#include "core/api/apiclient.h"
#include "core/async/warten.h"
#include "core/platform/dienste.h"
#include "core/ui/auswahlfeld.h"
#include "support/widgets.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <QWidget>

namespace quorvel::demo {

namespace {

// Looks the scroll area up on each call, so that no pointer to it has to be kept across the saves
// and waits of the walk.
void zeigeAn(DemoKontext &demo, const QString &schluessel)
{
    demo.rolleZu(qobject_cast<QScrollArea *>(test::finde(QStringLiteral("kosten-ansicht"), demo.fenster())), schluessel);
}

// The open panel of the walk: it "chooses" the lessor's offer it wrote into the temporary folder.
class AngebotWaehler final : public DateiWaehler
{
public:
    // Ignores what the page asks for, as there is only one file to offer. Its content is a PDF
    // header and a comment line, not a document with pages, so it serves for filing and not for
    // viewing.
    QCoro::Task<QStringList> waehle(QString, QStringList, bool) override
    {
        const QString pfad = QDir::temp().absoluteFilePath(QStringLiteral("Angebot-Buehnenbau-Sued.pdf"));
        QFile datei(pfad);
        if (datei.open(QIODevice::WriteOnly))
            datei.write("%PDF-1.4\n% Angebot Kettenzug 500 kg\n");
        // Returned even if the file could not be written. After a successful write it is already
        // closed when the caller continues, because the local QFile ends with the coroutine.
        co_return QStringList{pfad};
    }
};

// The sub-hire: two pieces of the moving heads hired and saved, a save the server refuses, an
// offer filed for the chain hoists and the truss's offer removed.
QCoro::Task<bool> zumietungRundgang(DemoKontext &demo)
{
    // The numbers in the keys are the positions: 101409 are the moving heads, 101419 the chain
    // hoists and 101418 the truss. Each plays one part here, so demo data that renumbers them
    // breaks the walk.
    zeigeAn(demo, QStringLiteral("zumiet-101409"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("kosten-zumietung"));

    demo.gibEin(QStringLiteral("zumiet-menge-101409"), QStringLiteral("2"));
    // The key belongs to the field around the choice box. It is checked before the box is searched
    // inside it, as findChild on a null pointer would crash.
    auto *vonWem = test::finde(QStringLiteral("zumiet-lieferant-101409"), demo.fenster());
    if (!vonWem)
        co_return demo.fehlt(QStringLiteral("«Von wem»"));
    test::waehle(vonWem->findChild<Auswahlbox *>(), QStringLiteral("Bühnenbau Süd"));
    // Typed with the decimal comma, as a German user would enter 24.50.
    demo.gibEin(QStringLiteral("zumiet-satz-101409"), QStringLiteral("24,50"));
    co_await schlafe(200);
    demo.speichere(QStringLiteral("kosten-zumietung-getippt"));
    // The save button has no position number, unlike the fields: the same button saves the change
    // to 101409 here and sends the one to 101419 further down.
    test::klicke(test::finde(QStringLiteral("zumiet-speichern"), demo.fenster()));
    const bool gespeichert = co_await demo.warteAufMeldung(QStringLiteral("Zumietung gespeichert"),
                                                           QStringLiteral("die Meldung nach dem Speichern der Zumietung"));
    if (!gespeichert)
        co_return false;
    // The message only says that the save went through. The mark on the position shows that the
    // page also displays the new state, which the next picture needs.
    QWidget *marke = co_await demo.warteAufSchluessel(QStringLiteral("zumiet-marke-101409"));
    if (!marke)
        co_return demo.fehlt(QStringLiteral("die Zumietung der Moving Heads"));
    // Scrolled to again, since the page may have moved or grown with the save.
    zeigeAn(demo, QStringLiteral("zumiet-101409"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("kosten-zumietung-gespeichert"));

    // The server refuses the next save; what was typed stays.
    const std::shared_ptr<ApiClient> client = demo.container().read(apiClientProvider);
    // Awaited before the save is clicked, so that the switch is set when the request arrives;
    // otherwise the 9 could be saved and no refusal would follow.
    co_await client->post(QStringLiteral("/demo/kosten/zumiete-ablehnen"));
    demo.gibEin(QStringLiteral("zumiet-menge-101419"), QStringLiteral("9"));
    test::klicke(test::finde(QStringLiteral("zumiet-speichern"), demo.fenster()));
    const bool abgelehnt = co_await demo.warteAufMeldung(QStringLiteral("«davon zu»"), QStringLiteral("die Ablehnung"));
    if (!abgelehnt)
        co_return false;
    co_await schlafe(200);
    demo.speichere(QStringLiteral("kosten-zumietung-abgelehnt"));
    // The refused 9 would otherwise stay in the field as an unsaved change while the same position
    // gets its offer.
    demo.gibEin(QStringLiteral("zumiet-menge-101419"), QStringLiteral("4"));

    // The lessor's offer for the chain hoists.
    AngebotWaehler waehler;
    // Registered only for this one click. The chooser is a local object, so its address must not
    // outlive this coroutine.
    plattform::setzeDateiWaehler(&waehler);
    test::klicke(test::finde(QStringLiteral("zumiet-ablegen-101419"), demo.fenster()));
    // With an offer filed, the position shows a widget with the key zumiet-angebot instead of
    // relying on the button zumiet-ablegen, so the new key is the sign that the upload is through.
    QWidget *abgelegt = co_await demo.warteAufSchluessel(QStringLiteral("zumiet-angebot-101419"));
    // Reset before the check, so that both ways out of here leave no chooser registered.
    plattform::setzeDateiWaehler(nullptr);
    if (!abgelegt)
        co_return demo.fehlt(QStringLiteral("das abgelegte Angebot"));
    zeigeAn(demo, QStringLiteral("zumiet-101419"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("kosten-zumietung-angebot"));

    test::klicke(test::finde(QStringLiteral("zumiet-entfernen-101418"), demo.fenster()));
    const bool entfernen = co_await demo.klickeImDialog(QStringLiteral("frage"), QStringLiteral("frage-bestaetigen"),
                                                        QStringLiteral("kosten-angebot-entfernen"));
    if (!entfernen)
        co_return false;
    // The opposite of the filing above: once the offer of 101418 is removed, its button for filing
    // one is back.
    QWidget *ohne = co_await demo.warteAufSchluessel(QStringLiteral("zumiet-ablegen-101418"));
    if (!ohne)
        co_return demo.fehlt(QStringLiteral("die Position ohne Angebot"));
    co_return true;
}

// Empties a compact field as the user would.
void leere(DemoKontext &demo, const QString &schluessel)
{
    // A missing field or one without a line edit is passed over silently; nothing reports it to
    // the walk.
    QWidget *feld = test::finde(schluessel, demo.fenster());
    auto *zeile = feld ? feld->findChild<QLineEdit *>() : nullptr;
    if (!zeile)
        return;
    zeile->setFocus(Qt::MouseFocusReason);
    zeile->selectAll();
    // A real key press on the selected text instead of clear(): QLineEdit emits textEdited only
    // for input by the user, so a field that listens to that signal notices the change as well.
    QTest::keyClick(zeile, Qt::Key_Backspace);
}

// The further costs: a new line for the hired van, one the server refuses (the demo server's
// switch), and a changed rate saved on its row.
QCoro::Task<bool> weitereKostenRundgang(DemoKontext &demo)
{
    // Three saves in a row: the first goes through, the second is refused, the third concerns an
    // existing row. The message or box of each is awaited before the next one starts.
    zeigeAn(demo, QStringLiteral("neue-kosten"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("kosten-weitere"));

    demo.gibEin(QStringLiteral("neue-kosten-titel"), QStringLiteral("Transporter 3,5 t Rückfahrt"));
    // Same pattern as in the sub-hire: the key names the outer field, the choice box is searched
    // inside it.
    auto *vonWem = test::finde(QStringLiteral("neue-kosten-vonwem"), demo.fenster());
    if (!vonWem)
        co_return demo.fehlt(QStringLiteral("«Von wem (optional)»"));
    test::waehle(vonWem->findChild<Auswahlbox *>(), QStringLiteral("Bühnenbau Süd"));
    demo.gibEin(QStringLiteral("neue-kosten-satz"), QStringLiteral("89"));
    test::klicke(test::finde(QStringLiteral("neue-kosten-anlegen"), demo.fenster()));
    const bool angelegt = co_await demo.warteAufMeldung(QStringLiteral("Kostenzeile angelegt"),
                                                        QStringLiteral("die Meldung nach dem Anlegen"));
    if (!angelegt)
        co_return false;
    // The walk counts on the number 711 for the new line. Demo data that gives out another number
    // ends the walk here, although the line was created.
    QWidget *neu = co_await demo.warteAufSchluessel(QStringLiteral("kosten-zeile-711"));
    if (!neu)
        co_return demo.fehlt(QStringLiteral("die neue Kostenzeile"));
    zeigeAn(demo, QStringLiteral("kosten-zeile-711"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("kosten-weitere-angelegt"));

    const std::shared_ptr<ApiClient> client = demo.container().read(apiClientProvider);
    // Set only after the first line was created, as the switch would otherwise hit that one.
    co_await client->post(QStringLiteral("/demo/kosten/zeile-ablehnen"));
    demo.gibEin(QStringLiteral("neue-kosten-satz"), QStringLiteral("viel"));
    test::klicke(test::finde(QStringLiteral("neue-kosten-anlegen"), demo.fenster()));
    // The box counts only once it contains text, so an empty one that is already on the page does
    // not end the wait. Capturing demo by reference is fine, because the caller's object outlives
    // this awaited call.
    QWidget *fehler = co_await demo.warteAuf([&demo]() -> QWidget * {
        QWidget *kasten = test::finde(QStringLiteral("neue-kosten-fehler"), demo.fenster());
        return kasten && !test::texteIn(kasten).isEmpty() ? kasten : nullptr;
    });
    if (!fehler)
        co_return demo.fehlt(QStringLiteral("der Fehlerkasten der neuen Kostenzeile"));
    // The error stands at the form for a new line, while the last picture was scrolled to row 711,
    // so the page has to go back.
    zeigeAn(demo, QStringLiteral("neue-kosten"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("kosten-weitere-abgelehnt"));
    // Takes the refused rate out again, so that no half-filled new line is left while another row
    // is saved.
    leere(demo, QStringLiteral("neue-kosten-satz"));

    // Existing lines have a save button each, with the line's number in its key, so only row 701
    // is sent.
    demo.gibEin(QStringLiteral("kosten-satz-701"), QStringLiteral("298"));
    test::klicke(test::finde(QStringLiteral("kosten-speichern-701"), demo.fenster()));
    const bool gespeichert = co_await demo.warteAufMeldung(QStringLiteral("Kostenzeile gespeichert"),
                                                           QStringLiteral("die Meldung nach dem Speichern der Zeile"));
    if (!gespeichert)
        co_return false;
    co_return true;
}

// The requests: an award with its order, then a reminder that asks again about two firms.
QCoro::Task<bool> anfragenRundgang(DemoKontext &demo)
{
    // A chain of dialogs in which each click brings up the next one. Several of them share the key
    // "frage", so the steps must stay in this order; a skipped one would make the following step
    // confirm the wrong question.
    zeigeAn(demo, QStringLiteral("anfrage-9002"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("kosten-anfragen"));

    test::klicke(test::finde(QStringLiteral("anfrage-zuschlag-9002"), demo.fenster()));
    // The order mail with both cancellations, after its question.
    const bool auftrag = co_await demo.klickeImDialog(QStringLiteral("auftrag"), QStringLiteral("auftrag-schicken"),
                                                      QStringLiteral("kosten-auftrag"));
    if (!auftrag)
        co_return false;
    // The order mail is not sent by its own button alone: this second question has to be confirmed
    // before the message about the order can come.
    const bool bestellen = co_await demo.klickeImDialog(QStringLiteral("frage"), QStringLiteral("frage-bestaetigen"),
                                                        QStringLiteral("kosten-auftrag-frage"));
    if (!bestellen)
        co_return false;
    const bool bestellt = co_await demo.warteAufMeldung(QStringLiteral("Bestellung"), QStringLiteral("die Meldung der Bestellung"));
    if (!bestellt)
        co_return false;
    co_await schlafe(600);

    const std::shared_ptr<ApiClient> client = demo.container().read(apiClientProvider);
    // Set after the order and before the reminder is confirmed, so that the repeat question comes
    // from the reminder and not from the award.
    co_await client->post(QStringLiteral("/demo/kosten/nochmal"));
    // Awaited instead of looked up at once, because the page may still be changing after the
    // order.
    QWidget *nachfassen = co_await demo.warteAufSchluessel(QStringLiteral("anfrage-nachfassen-9003"));
    if (!nachfassen)
        co_return demo.fehlt(QStringLiteral("«Nachfassen»"));
    test::klicke(nachfassen);
    const bool erinnern = co_await demo.klickeImDialog(QStringLiteral("frage"), QStringLiteral("frage-bestaetigen"),
                                                       QStringLiteral("kosten-nachfassen"));
    if (!erinnern)
        co_return false;
    // The question names the requests by number, and only 9004 is marked to be asked again. This
    // fits the "1 Mail" expected in the message at the end.
    QWidget *wahl = co_await demo.warteAufSchluessel(QStringLiteral("rueckfrage-9004-erneut"), QStringLiteral("rueckfrage"));
    if (!wahl)
        co_return demo.fehlt(QStringLiteral("die Rückfrage"));
    test::klicke(wahl);
    const bool absenden = co_await demo.klickeImDialog(QStringLiteral("rueckfrage"), QStringLiteral("rueckfrage-absenden"),
                                                       QStringLiteral("kosten-rueckfrage"));
    if (!absenden)
        co_return false;
    // Once more a dialog with the key "frage", this time after the repeat question was sent off;
    // without this confirmation the message about the mail would not follow.
    const bool jetzt = co_await demo.klickeImDialog(QStringLiteral("frage"), QStringLiteral("frage-bestaetigen"),
                                                    QStringLiteral("kosten-jetzt-verschicken"));
    if (!jetzt)
        co_return false;
    const bool gemeldet = co_await demo.warteAufMeldung(QStringLiteral("1 Mail"), QStringLiteral("die Meldung nach der Rückfrage"));
    if (!gemeldet)
        co_return false;
    co_await schlafe(300);
    demo.speichere(QStringLiteral("kosten-verschickt"));
    co_return true;
}

// The three parts work on the same open page one after the other, and the first failure ends the
// walk. They have to run before the last click, which leaves the page.
QCoro::Task<bool> kostenRundgang(DemoKontext &demo)
{
    static const DemoKontext::Schritt seite[] = {
        {"projektleiste-1014", true, nullptr},
        {"begleit-deckungsbeitrag", true, nullptr},
        {"karte-personal", false, nullptr},
        {"karte-nachschlagen", false, nullptr},
    };
    const bool da = co_await demo.gehe(seite);
    if (!da)
        co_return false;
    // Both cards are there by now; the pause lets the page settle before the first picture.
    co_await schlafe(400);
    demo.speichere(QStringLiteral("kosten"));
    const bool zumietung = co_await zumietungRundgang(demo);
    if (!zumietung)
        co_return false;
    const bool weitere = co_await weitereKostenRundgang(demo);
    if (!weitere)
        co_return false;
    const bool anfragen = co_await anfragenRundgang(demo);
    if (!anfragen)
        co_return false;

    test::klicke(test::finde(QStringLiteral("kosten-zum-projekt"), demo.fenster()));
    // Leaving is shown by the cost page no longer being found. The window stands in as the result
    // then, since nullptr means that the wait goes on.
    QWidget *weg = co_await demo.warteAuf([&demo]() -> QWidget * {
        return test::finde(QStringLiteral("kosten-seite"), demo.fenster()) ? nullptr : demo.fenster();
    });
    if (!weg)
        co_return demo.fehlt(QStringLiteral("das Projekt nach „Zum Projekt“"));
    co_await schlafe(400);
    demo.speichere(QStringLiteral("kosten-zum-projekt"));
    co_return true;
}

} // namespace

QUORVEL_DEMO_RUNDGANG(420, kostenRundgang, "Wirtschaftlichkeit der Frühjahrsgala")

} // namespace quorvel::demo
