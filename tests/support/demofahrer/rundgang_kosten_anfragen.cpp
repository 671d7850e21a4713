// Supplier requests by mail from the spring gala: on its cost page two firms asked for a lighting
// desk (the main contact ticked with its firm), the question before the mails go out and the
// server's messages; a firm asked again brings the repeat question (the demo server's switch).
// Then, from the positions' menu "Mehr", the batch request to the suppliers of two article lines,
// whose first answer is lost (the second switch), the retry question and the messages.

#include "rundgang.h"

#include "core/api/api_providers.h"
#include "core/api/apiclient.h"
#include "core/async/warten.h"
#include "core/ui/haken.h"
#include "support/widgets.h"

#include <QAction>
#include <QMenu>
#include <QScrollArea>
#include <QTextEdit>
#include <QWidget>

namespace quorvel::demo {

namespace {

// Drives the cost page of one project as a user would, in two parts that share the open window and
// the demo server's state. The first part fills in a request, ticks firms, confirms the question
// and waits for the message, then sends to one of the same firms again after a switch has been
// posted. The second part leaves from that cost page for the project's positions, opens the batch
// dialog from a menu and goes through a lost answer and its retry. The order is fixed, because
// each step needs the page or dialog the one before left open, and a failed wait ends the tour
// with false.
void zeigeForm(DemoKontext &demo)
{
    auto *seite = qobject_cast<QScrollArea *>(test::finde(QStringLiteral("kosten-ansicht"), demo.fenster()));
    QWidget *form = test::finde(QStringLiteral("neue-anfrage"), demo.fenster());
    if (seite && form)
        seite->ensureWidgetVisible(form, 0, 40);
}

// Ticks firms in the form and presses "Anfragen verschicken"; the question is confirmed.
QCoro::Task<bool> anfragenSchicken(DemoKontext &demo, QStringList firmen, const char *bild)
{
    // The firm's id completes the key of its tick box: "801" gives "neue-anfrage-firma-801".
    for (const QString &firma : firmen)
        test::klicke(test::finde(QStringLiteral("neue-anfrage-firma-") + firma, demo.fenster()));
    zeigeForm(demo);
    co_await schlafe(300);
    // A null bild skips this picture and the one of the question below. The question's picture has
    // a fixed name, so a second round with pictures would use that name twice.
    if (bild)
        demo.speichere(QString::fromLatin1(bild));
    test::klicke(test::finde(QStringLiteral("neue-anfrage-verschicken"), demo.fenster()));
    const QString fragebild = bild ? QStringLiteral("kosten-anfragen-frage") : QString();
    const bool ja = co_await demo.klickeImDialog(QStringLiteral("frage"), QStringLiteral("frage-bestaetigen"),
                                                 fragebild);
    co_return ja;
}

QCoro::Task<bool> neueAnfragen(DemoKontext &demo)
{
    // The send button stands here with false because its click comes later, in anfragenSchicken,
    // once the form is filled in.
    static const DemoKontext::Schritt seite[] = {
        {"projektleiste-1014", true, nullptr},
        {"begleit-deckungsbeitrag", true, nullptr},
        {"neue-anfrage-verschicken", false, nullptr},
    };
    const bool da = co_await demo.gehe(seite);
    if (!da)
        co_return false;
    demo.gibEin(QStringLiteral("neue-anfrage-bezeichnung"), QStringLiteral("Lichtpult grandMA3 light"));
    // The note has two lines: it is typed into its text box.
    if (QWidget *notiz = test::finde(QStringLiteral("neue-anfrage-freitext"), demo.fenster())) {
        // The key belongs to a widget around the text box, so the QTextEdit is looked up inside
        // it. If either is missing, the tour goes on without a note.
        if (auto *box = notiz->findChild<QTextEdit *>()) {
            box->setFocus(Qt::MouseFocusReason);
            test::tippe(box, QStringLiteral("Bitte mit Flightcase."));
        }
    }
    const QStringList zweiFirmen{QStringLiteral("801"), QStringLiteral("803")};
    const bool geschickt = co_await anfragenSchicken(demo, zweiFirmen, "kosten-anfragen-form");
    if (!geschickt)
        co_return false;
    const bool gemeldet = co_await demo.warteAufMeldung(QStringLiteral("Anfrage an"), QStringLiteral("die Meldung nach den Anfragen"));
    if (!gemeldet)
        co_return false;
    co_await schlafe(300);
    demo.speichere(QStringLiteral("kosten-anfragen-verschickt"));

    // Rigging Nord again: the server asks how to treat the firm already asked.
    const std::shared_ptr<ApiClient> client = demo.container().read(apiClientProvider);
    // The switch is awaited before the form is filled in again, so the server has answered it by
    // the time the second request goes out.
    co_await client->post(QStringLiteral("/demo/kosten/anfrage-nochmal"));
    demo.gibEin(QStringLiteral("neue-anfrage-bezeichnung"), QStringLiteral("Lichtpult grandMA3 light"));
    // 801 was already among the firms of the first round; a firm not asked before would not lead
    // to the repeat question.
    const QStringList eineFirma{QStringLiteral("801")};
    const bool nochmal = co_await anfragenSchicken(demo, eineFirma, nullptr);
    if (!nochmal)
        co_return false;
    // The repeat question is answered with its cancel button, and the result of that click decides
    // whether this part succeeded.
    const bool rueckfrage = co_await demo.klickeImDialog(QStringLiteral("rueckfrage"), QStringLiteral("rueckfrage-abbrechen"),
                                                         QStringLiteral("kosten-anfragen-rueckfrage"));
    co_return rueckfrage;
}

QCoro::Task<bool> sammelanfrage(DemoKontext &demo)
{
    // This button is looked up on the cost page that neueAnfragen left open; run alone, this part
    // would have no such page to start from.
    test::klicke(test::finde(QStringLiteral("kosten-zum-projekt"), demo.fenster()));
    QWidget *knopf = co_await demo.warteAufSchluessel(QStringLiteral("positionen-mehr"));
    if (!knopf)
        co_return demo.fehlt(QStringLiteral("das Menü «Mehr» der Positionen"));
    test::klicke(knopf);
    // The menu is searched among the button's children and has to be visible, since a QMenu can
    // exist before it is opened. The static_cast below relies on this function returning nothing
    // but a QMenu or null.
    const std::function<QWidget *()> offen = [knopf]() -> QWidget * {
        for (QMenu *menue : knopf->findChildren<QMenu *>()) {
            if (menue->isVisible())
                return menue;
        }
        return nullptr;
    };
    auto *menue = static_cast<QMenu *>(co_await demo.warteAuf(offen));
    if (!menue)
        co_return demo.fehlt(QStringLiteral("das Menü «Mehr»"));
    QAction *anfrage = nullptr;
    for (QAction *a : menue->actions()) {
        // The entry is found by its object name, so a new label does not break the tour.
        if (a->objectName() == u"anfrage")
            anfrage = a;
    }
    if (!anfrage)
        co_return demo.fehlt(QStringLiteral("«Lieferanten anfragen …»"));
    // Calling trigger() on the action does not close the menu as a click on the entry would, so
    // the menu is hidden first and does not stay in front of the dialog.
    menue->hide();
    anfrage->trigger();
    // An open dialog is not enough: its rows may still be loading. With one tick box found this
    // returns null and the wait goes on; with two, the calls at(0) and at(1) below are within
    // range.
    const std::function<QWidget *()> zeilen = []() -> QWidget * {
        QWidget *dialog = test::findeDialog(QStringLiteral("sammelanfrage"), 0);
        return dialog && dialog->findChildren<Haken *>().size() >= 2 ? dialog : nullptr;
    };
    QWidget *dialog = co_await demo.warteAuf(zeilen);
    if (!dialog)
        co_return demo.fehlt(QStringLiteral("die Zeilen der Sammelanfrage"));
    const QList<Haken *> haken = dialog->findChildren<Haken *>();
    test::klicke(haken.at(0));
    test::klicke(haken.at(1));
    const std::shared_ptr<ApiClient> client = demo.container().read(apiClientProvider);
    // The switch is set after the rows are loaded and ticked, right before the sending, as it is
    // the answer to the sending that has to get lost.
    co_await client->post(QStringLiteral("/demo/kosten/antwort-verlieren"));
    const bool schicken = co_await demo.klickeImDialog(QStringLiteral("sammelanfrage"), QStringLiteral("sammelanfrage-schicken"),
                                                       QStringLiteral("kosten-sammelanfrage"));
    if (!schicken)
        co_return false;
    // Two questions follow each other: first this confirmation before the mails go out, then the
    // retry question, which appears because the first answer was lost.
    const bool frage = co_await demo.klickeImDialog(QStringLiteral("frage"), QStringLiteral("frage-bestaetigen"));
    if (!frage)
        co_return false;
    const bool erneut = co_await demo.klickeImDialog(QStringLiteral("nochmal-frage"), QStringLiteral("nochmal-erneut"),
                                                     QStringLiteral("kosten-sammelanfrage-nochmal"));
    if (!erneut)
        co_return false;
    // The message belongs to the second attempt, so it can be waited for once the retry button has
    // been pressed.
    const bool gemeldet = co_await demo.warteAufMeldung(QStringLiteral("Zeile"), QStringLiteral("die Meldung der Sammelanfrage"));
    if (!gemeldet)
        co_return false;
    co_await schlafe(300);
    demo.speichere(QStringLiteral("kosten-sammelanfrage-verschickt"));
    co_return true;
}

// The new requests have to run first, because the batch request starts from the page they leave
// open.
QCoro::Task<bool> kostenAnfragenRundgang(DemoKontext &demo)
{
    const bool neu = co_await neueAnfragen(demo);
    if (!neu)
        co_return false;
    const bool sammel = co_await sammelanfrage(demo);
    co_return sammel;
}

} // namespace

QUORVEL_DEMO_RUNDGANG(430, kostenAnfragenRundgang, "Lieferantenanfragen")

} // namespace quorvel::demo
