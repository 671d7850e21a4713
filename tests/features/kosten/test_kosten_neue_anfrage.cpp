/*
 * Operates the form for new rental requests inside the costs page, with a fake server behind it,
 * and checks both ends: what the user sees and the exact body that is posted. AnfrageUmgebung
 * registers the routes, opens the page and finds widgets by object name. A test then types, ticks
 * firms, sends and confirms the question, and usually waits for the page to be fetched a second
 * time, the sign of a successful send. Replacing a route in the middle of a test decides whether
 * the next send is accepted, refused, delayed or cut off.
 */
#include "core/api/apiclient.h"
#include "core/storage/schluesselbund.h"
#include "core/storage/tokenstorage.h"
#include "core/ui/fehlerkasten.h"
#include "core/ui/haken.h"
#include "core/ui/kompaktfelder.h"
#include "core/ui/meldungsleiste.h"
#include "features/kosten/data/kosten_repository.h"
#include "features/kosten/presentation/kosten_providers.h"
#include "features/kosten/presentation/neue_anfrage.h"
#include "kostentest.h"
#include "support/testmain.h"
#include "support/widgets.h"

#include <QtTest>

#include <stdexcept>

using namespace quorvel;
using namespace quorvel::kosten;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Three suppliers: Licht & Ton with three contacts (the first its main contact), Rigging Nord
// with one, Bühnenbau Süd without any; one position; no template.
const char *const anfFirmenJson =
    "'positionen':[{'id':12,'name':'Truss 3 m','quantity':6}],"
    "'lieferanten':[{'id':7,'name':'Licht & Ton GmbH','kontakte':[{'id':31,'name':'Max Muster','position':'Disposition',"
    "'haupt':true},{'id':32,'name':'Eva Stern'},{'id':33,'name':'Olaf Berg','position':'Lager'}]},"
    "{'id':9,'name':'Rigging Nord','kontakte':[{'id':41,'name':'Jana Roth'}]},"
    "{'id':11,'name':'Bühnenbau Süd','kontakte':[]}]";

const QString anfSeitePfad = QStringLiteral("/api/v1/projekte/42/kosten");
const QString anfragenPfad = QStringLiteral("/api/v1/projekte/42/zumiete/anfragen");
const QByteArray anfGesendet = ausHochkomma("{'projekt':{'id':42},'meldungen':[{'text':'2 Anfragen verschickt.'}]}");

// Types over a compact field of one or more lines, as the user would.
void anfSchreibe(QWidget *w, const QString &text)
{
    // The cast is unchecked, so w has to be a KleinesFeld.
    auto *feld = static_cast<KleinesFeld *>(w);
    if (feld->einzeilig()) {
        ersetze(w, text);
        return;
    }
    // A field of several lines is cleared and filled through key events on its inner editor, so
    // that its change signals fire as they do for a user.
    QWidget *eingabe = feld->eingabe();
    eingabe->setFocus();
    QTest::keyClick(eingabe, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(eingabe, Qt::Key_Backspace);
    tippe(eingabe, text);
}

// The page, its fake server and the lookups the tests share. Each test builds its own, so neither
// routes nor recorded requests carry over from one data row to the next.
struct AnfrageUmgebung : KostenSeitenTest
{
    // Opens the page with the JSON members in "mehr" added to it. The POST route is set here to a
    // success, so a test that wants another answer sets it afterwards. With absender = false the
    // sender route is left to the caller, who sets it before this call.
    bool zeige(const char *mehr = anfFirmenJson, bool absender = true)
    {
        if (absender)
            server.route("GET", QStringLiteral("/api/v1/auth/absender"),
                         Antwort::json(R"({"wirksam":"anna@x.de","vorgabe":"ich","firma_adresse":"info@firma.example"})"));
        server.route("GET", "/api/v1/projekte/42", Antwort::json(ausHochkomma("{'projekt':{'id':42}}")));
        server.route("GET", "/api/v1/projekte/42/positionen", Antwort::json(ausHochkomma("{'positionen':[]}")));
        server.route("POST", anfragenPfad, Antwort::json(anfGesendet));
        return zeigeKosten(kostenJson(nullptr, mehr), {1100, 1400});
    }

    // These lookups do not wait and give null when nothing matches; warteAuf() is for widgets that
    // appear later.
    QWidget *w(const QString &schluessel) const { return finde(schluessel, fenster.get()); }
    Haken *haken(const QString &schluessel) const { return finde<Haken>(schluessel, fenster.get()); }
    KleinesFeld *feld(const QString &schluessel) const { return finde<KleinesFeld>(schluessel, fenster.get()); }
    NeueAnfrage *form() const { return finde<NeueAnfrage>(QStringLiteral("neue-anfrage"), fenster.get()); }

    // Waits for the widget before clicking, because some boxes, such as the contacts of a firm,
    // show up only after an earlier click.
    void drueck(const QString &schluessel)
    {
        QWidget *ziel = warteAuf(schluessel);
        QVERIFY2(ziel, qPrintable(schluessel));
        klicke(ziel);
    }

    int anzahl(const QString &pfad) const
    {
        int n = 0;
        for (const FakeServer::Anfrage &a : server.anfragen())
            n += a.pfad == pfad;
        return n;
    }

    // The body of the last request sent.
    QByteArray koerper() const
    {
        // Each matching POST overwrites the one before, so the last wins; the result is empty when
        // none was sent.
        QByteArray letzter;
        for (const FakeServer::Anfrage &a : server.anfragen()) {
            if (a.methode == "POST" && a.pfad == anfragenPfad)
                letzter = a.body;
        }
        return letzter;
    }

    // Presses "Anfragen verschicken" and confirms the question (when one comes).
    void verschicke(bool frage = true)
    {
        drueck(QStringLiteral("neue-anfrage-verschicken"));
        // Without a ticked firm the form sends at once and asks nothing, so a caller in that state
        // passes false.
        if (!frage)
            return;
        QDialog *dialog = findeDialog(QStringLiteral("frage"));
        QVERIFY(dialog);
        klicke(finde(QStringLiteral("frage-bestaetigen"), dialog));
    }
};

// A keychain that fails in a way no server refusal does.
class AnfKaputterSchluesselbund final : public Schluesselbund
{
public:
    QCoro::Task<std::optional<QString>> lesen(QString) override
    {
        // A plain standard exception, not an error of the API client, so it cannot be handled like
        // a refusal from the server.
        throw std::logic_error("Schlüsselbund kaputt");
        // Never reached, but a co_return or co_await is what makes this function a coroutine. The
        // exception is therefore kept in the task and thrown again where the task is awaited, not
        // at the call.
        co_return std::nullopt;
    }
    QCoro::Task<> schreiben(QString, QString) override { co_return; }
    QCoro::Task<> loeschen(QString) override { co_return; }
};

} // namespace

class KostenNeueAnfrageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firmen_data()
    {
        QTest::addColumn<qint64>("firma");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("kontakte");
        // The label joins the name and the number of contacts, with the singular for one. A
        // contact's position follows in brackets when there is one, and the general address closes
        // the list.
        QTest::newRow("drei Kontakte") << qint64(7) << "Licht & Ton GmbH · 3 Kontakte"
                                       << QStringList{"Max Muster (Disposition)", "Eva Stern", "Olaf Berg (Lager)",
                                                      "allgemeine Adresse"};
        QTest::newRow("ein Kontakt") << qint64(9) << "Rigging Nord · 1 Kontakt" << QStringList{"Jana Roth", "allgemeine Adresse"};
        // A firm without contacts shows no count and opens no boxes, not even the one for the
        // general address.
        QTest::newRow("keiner") << qint64(11) << "Bühnenbau Süd" << QStringList();
    }
    void firmen()
    {
        QFETCH(qint64, firma);
        QFETCH(QString, text);
        QFETCH(QStringList, kontakte);
        AnfrageUmgebung u;
        QVERIFY(u.zeige());
        Haken *box = u.haken(QStringLiteral("neue-anfrage-firma-%1").arg(firma));
        QVERIFY(box);
        QCOMPARE(box->text(), text);
        QCOMPARE(box->accessibleName(), text);
        QCOMPARE(box->focusPolicy(), Qt::StrongFocus);
        klicke(box);
        QVERIFY(box->an());
        QStringList gezeigt;
        // Only visible boxes count, which limits the list to the contacts opened by the one firm
        // that was ticked.
        for (Haken *h : u.form()->findChildren<Haken *>()) {
            const QString name = h->objectName();
            if (h->isVisible() && (name.startsWith(u"neue-anfrage-kontakt-") || name.startsWith(u"neue-anfrage-allgemein-")))
                gezeigt.append(h->text());
        }
        QCOMPARE(gezeigt, kontakte);
        // The main contact is ticked as soon as its firm is.
        if (firma == 7) {
            QVERIFY(u.haken(QStringLiteral("neue-anfrage-kontakt-31"))->an());
            QVERIFY(!u.haken(QStringLiteral("neue-anfrage-kontakt-32"))->an());
            QVERIFY(!u.haken(QStringLiteral("neue-anfrage-allgemein-7"))->an());
            speichereBild(u.w(QStringLiteral("karte-anfragen")), QStringLiteral("kosten-neue-anfrage-firmen"));
        }
    }

    // What the request carries: the firms in the page's order, their contacts, the texts trimmed.
    void koerper_data()
    {
        QTest::addColumn<QStringList>("klicks");
        QTest::addColumn<QByteArray>("koerper");
        // Firm 9 is clicked before firm 7, yet the body lists 7 first. The general address travels
        // as contact "0". Contact 31 comes along unasked as the main contact of firm 7, while 41
        // is missing because it is not marked as one.
        QTest::newRow("zwei Firmen") << QStringList{"firma-9", "allgemein-9", "firma-7"}
                                     << QByteArray(R"({"line_id":"0","title":"Truss","quantity":"4","supplier":["7","9"],)"
                                                   R"("kontakt":{"7":["31"],"9":["0"]},"template_id":"","note":"Abholung",)"
                                                   R"("antwort_an":"ich"})");
        // With its main contact unticked, firm 7 stays in "supplier" but gets no entry in
        // "kontakt", not even an empty list. The same goes for firm 11, which has no contacts.
        QTest::newRow("alles abgewählt") << QStringList{"firma-7", "kontakt-31", "firma-11"}
                                         << QByteArray(R"({"line_id":"0","title":"Truss","quantity":"4","supplier":["7","11"],)"
                                                       R"("kontakt":{},"template_id":"","note":"Abholung","antwort_an":"ich"})");
        // The general address is clicked before contact 33 but is sent last: the contacts come
        // first in page order, then "0".
        QTest::newRow("zwei Leute") << QStringList{"firma-7", "allgemein-7", "kontakt-33"}
                                    << QByteArray(R"({"line_id":"0","title":"Truss","quantity":"4","supplier":["7"],)"
                                                  R"("kontakt":{"7":["31","33","0"]},"template_id":"","note":"Abholung",)"
                                                  R"("antwort_an":"ich"})");
    }
    void koerper()
    {
        QFETCH(QStringList, klicks);
        QFETCH(QByteArray, koerper);
        AnfrageUmgebung u;
        QVERIFY(u.zeige());
        // The body carries "antwort_an" only when the sender settings are known, so the test waits
        // for that field before it sends.
        QVERIFY(u.warteAuf(QStringLiteral("antwort-an")));
        // The blanks around the three inputs must be gone in the body: " Truss " is sent as
        // "Truss" and " 4 " as "4".
        ersetze(u.w(QStringLiteral("neue-anfrage-bezeichnung")), QStringLiteral(" Truss "));
        ersetze(u.w(QStringLiteral("neue-anfrage-menge")), QStringLiteral(" 4 "));
        anfSchreibe(u.w(QStringLiteral("neue-anfrage-freitext")), QStringLiteral("Abholung "));
        for (const QString &klick : klicks)
            u.drueck(QStringLiteral("neue-anfrage-") + klick);
        u.verschicke();
        // The first fetch was the opening of the page; the second follows a successful send, so
        // the POST has been recorded by now.
        QVERIFY(warteBis([&] { return u.anzahl(anfSeitePfad) == 2; }));
        // Compared byte by byte: the order of the members and the numbers written as text belong
        // to what is checked.
        QCOMPARE(u.koerper(), koerper);
    }

    void ohneAbsenderUndOhneFirma()
    {
        AnfrageUmgebung u;
        // Set before the page opens, and zeige() is told not to replace it with the working
        // answer.
        u.server.route("GET", QStringLiteral("/api/v1/auth/absender"), Antwort::fehler(404, QStringLiteral("not_found")));
        QVERIFY(u.zeige(anfFirmenJson, false));
        // No firm ticked: nothing to ask.
        u.verschicke(false);
        QVERIFY(warteBis([&] { return u.anzahl(anfSeitePfad) == 2; }));
        // The send is already over, so there is no point in waiting for a dialog; a timeout of 0
        // only looks whether one is open.
        QVERIFY(!findeDialog(QStringLiteral("frage"), 0));
        // Without sender settings the member "antwort_an" is missing altogether rather than sent
        // empty. The untouched form still sends its default quantity of 1 and an empty supplier
        // list.
        QCOMPARE(u.koerper(), QByteArray(R"({"line_id":"0","title":"","quantity":"1","supplier":[],"kontakt":{},)"
                                         R"("template_id":"","note":""})"));
    }

    void frage_data()
    {
        QTest::addColumn<bool>("ja");
        QTest::newRow("abgelehnt") << false;
        QTest::newRow("bestätigt") << true;
    }
    void frage()
    {
        QFETCH(bool, ja);
        AnfrageUmgebung u;
        QVERIFY(u.zeige());
        // The delay keeps the request running long enough to see the blocking dialog and the
        // disabled button.
        u.server.route("POST", anfragenPfad, Antwort::json(anfGesendet).verzoegert(300));
        u.drueck(QStringLiteral("neue-anfrage-firma-9"));
        u.drueck(QStringLiteral("neue-anfrage-firma-7"));
        u.drueck(QStringLiteral("neue-anfrage-verschicken"));
        QDialog *dialog = findeDialog(QStringLiteral("frage"));
        QVERIFY(dialog);
        QCOMPARE(angezeigterText(finde(QStringLiteral("dialog-titel"), dialog)), "Anfragen verschicken?");
        // The firms are named in page order as well, although Rigging Nord was ticked first.
        QCOMPARE(angezeigterText(finde(QStringLiteral("frage-text"), dialog)),
                 "Die Mail geht sofort raus – jede Firma bekommt eine eigene: Licht & Ton GmbH, Rigging Nord.");
        QCOMPARE(angezeigterText(finde(QStringLiteral("frage-bestaetigen"), dialog)), "Anfragen verschicken");
        klicke(finde(ja ? QStringLiteral("frage-bestaetigen") : QStringLiteral("frage-abbrechen"), dialog));
        if (!ja) {
            // Nothing is expected to happen, so there is no condition to wait for; the pause gives
            // a request sent by mistake the time to show up.
            QTest::qWait(100);
            QCOMPARE(u.anzahl(anfragenPfad), 0);
            // Nothing was typed, so the two ticked firms alone count as unsaved input, and
            // declining the question leaves them ticked.
            QVERIFY(u.form()->ungespeichert());
            return;
        }
        QDialog *sperre = findeDialog(QStringLiteral("sperre-dialog"));
        QVERIFY(sperre);
        QCOMPARE(angezeigterText(finde(QStringLiteral("sperre-text"), sperre)), "Anfragen werden verschickt …");
        QVERIFY(u.form()->beschaeftigt());
        QVERIFY(!u.w(QStringLiteral("neue-anfrage-verschicken"))->isEnabled());
        QVERIFY(warteBis([&] { return u.anzahl(anfSeitePfad) == 2; }));
        // One confirmed question must lead to one request, and that request must carry an
        // idempotency key.
        const QList<QByteArray> schluessel = idempotenzSchluessel(u.server, anfragenPfad);
        QCOMPARE(schluessel.size(), 1);
        QVERIFY(!schluessel.first().isEmpty());
    }

    // A lost answer: the retry question, then the same key.
    void wiederholung()
    {
        AnfrageUmgebung u;
        QVERIFY(u.zeige());
        // The connection breaks without an answer, so the client cannot know whether the server
        // carried out the send.
        u.server.route("POST", anfragenPfad, Antwort::abbrechen());
        u.drueck(QStringLiteral("neue-anfrage-firma-9"));
        u.verschicke();
        QDialog *nochmal = findeDialog(QStringLiteral("nochmal-frage"), 10000);
        QVERIFY(nochmal);
        // Replaced before the retry is clicked, so that the repeated request gets a proper answer.
        u.server.route("POST", anfragenPfad, Antwort::json(anfGesendet));
        klicke(finde(QStringLiteral("nochmal-erneut"), nochmal));
        QVERIFY(warteBis([&] { return u.anzahl(anfSeitePfad) == 2; }));
        const QList<QByteArray> schluessel = idempotenzSchluessel(u.server, anfragenPfad);
        // The exact number of attempts is left open, but there must be the lost one and its
        // repeat. All keys together have to collapse into a single one, or the server could not
        // recognise the repeat and might send the mails twice.
        QVERIFY(schluessel.size() >= 2);
        QCOMPARE(QSet<QByteArray>(schluessel.begin(), schluessel.end()).size(), 1);
    }

    // A refusal stays in the form with every input; sending again is possible.
    void ablehnung()
    {
        AnfrageUmgebung u;
        QVERIFY(u.zeige());
        u.server.route("POST", anfragenPfad,
                       Antwort::fehler(422, QStringLiteral("validation"),
                                       {QStringLiteral("Bitte eine Bezeichnung eintragen."), QStringLiteral("Menge fehlt.")}));
        // A quantity that is no number is not corrected or blocked by the form; it goes to the
        // server as typed and must still be there after the refusal.
        ersetze(u.w(QStringLiteral("neue-anfrage-menge")), QStringLiteral("x"));
        anfSchreibe(u.w(QStringLiteral("neue-anfrage-freitext")), QStringLiteral("Bitte mit Koffer"));
        u.drueck(QStringLiteral("neue-anfrage-firma-9"));
        u.verschicke();
        auto *kasten = u.warteAuf<Fehlerkasten>(QStringLiteral("neue-anfrage-fehler"));
        QVERIFY(kasten);
        QVERIFY(warteBis([&] { return kasten->fehler().size() == 2; }));
        // Each message of the refusal gets its own line with a bullet.
        QCOMPARE(kasten->text(), "• Bitte eine Bezeichnung eintragen.\n• Menge fehlt.");
        QCOMPARE(u.feld(QStringLiteral("neue-anfrage-menge"))->text(), "x");
        QCOMPARE(u.feld(QStringLiteral("neue-anfrage-freitext"))->text(), "Bitte mit Koffer");
        QVERIFY(u.haken(QStringLiteral("neue-anfrage-firma-9"))->an());
        QVERIFY(u.screen->hatUngespeichertes());
        // A refusal belongs to the box in the form alone. The message bar stays empty, and the
        // count below shows that the page is not fetched again, which could have disturbed the
        // inputs.
        QVERIFY(Meldungsleiste::von(u.screen)->text().isEmpty());
        QCOMPARE(u.anzahl(anfSeitePfad), 1);
        speichereBild(u.w(QStringLiteral("karte-anfragen")), QStringLiteral("kosten-neue-anfrage-abgelehnt"));

        // Sent again: the server takes it now.
        u.server.route("POST", anfragenPfad, Antwort::json(anfGesendet));
        QVERIFY(u.w(QStringLiteral("neue-anfrage-verschicken"))->isEnabled());
        u.verschicke();
        QVERIFY(warteBis([&] { return u.anzahl(anfSeitePfad) == 2; }));
        // The same box as before, now emptied: a successful send clears the errors of the attempt
        // before it.
        QVERIFY(kasten->fehler().isEmpty());
    }

    // A failure that is no refusal of the server: the common message; the box as it was.
    void unerwarteterFehler()
    {
        AnfrageUmgebung u;
        // The test keeps its own pointer to the repository, so that it can later replace the
        // object's contents while the page goes on using the same instance.
        auto repository = std::make_shared<KostenRepository>(u.sitzung.zugang.client);
        // Registered before the page opens, so that the page picks up this instance from the
        // start.
        u.container.ueberschreibe(kostenRepositoryProvider, repository);
        QVERIFY(u.zeige());
        // First an ordinary refusal, so that the box has a content which the unexpected failure
        // could wrongly clear or replace.
        u.server.route("POST", anfragenPfad, Antwort::fehler(422, QStringLiteral("validation"), {QStringLiteral("Nein.")}));
        ersetze(u.w(QStringLiteral("neue-anfrage-bezeichnung")), QStringLiteral("Truss"));
        u.verschicke(false);
        auto *kasten = u.warteAuf<Fehlerkasten>(QStringLiteral("neue-anfrage-fehler"));
        QVERIFY(warteBis([&] { return kasten->text() == u"• Nein."; }));
        // From here on the repository works with a client whose token storage sits on the broken
        // keychain. The next send therefore fails with a logic_error and not with an answer from
        // the server.
        auto tokens = std::make_shared<TokenStorage>(std::make_shared<AnfKaputterSchluesselbund>());
        *repository = KostenRepository(std::make_shared<ApiClient>(std::function<void()>(), tokens));
        u.verschicke(false);
        QVERIFY(warteBis([&] {
            return Meldungsleiste::von(u.screen)->text() == u"Unerwarteter Fehler. Die Änderung wurde nicht gespeichert.";
        }));
        QCOMPARE(kasten->text(), "• Nein.");
        QCOMPARE(u.feld(QStringLiteral("neue-anfrage-bezeichnung"))->text(), "Truss");
        // The busy state has to end on an exception as well, or the form would stay locked.
        QVERIFY(!u.form()->beschaeftigt());
    }

    // After a send the form starts again; template and reply-to stay. The answer leads on.
    void erfolg_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("Meldungen") << anfGesendet << "" << "2 Anfragen verschickt.";
        // An answer that is not even an object still counts as a send that worked: the form is
        // reset, and there is simply no message to show.
        QTest::newRow("ohne Seitenteil") << QByteArray("[]") << "" << "";
        // The column "dialog" holds the object name of the follow-up dialog; where it is empty,
        // the message bar is checked instead.
        QTest::newRow("nochmal") << ausHochkomma("{'nochmal':{'schon':[{'rid':5,'firma':'Rigging Nord'}]}}") << "rueckfrage" << "";
        QTest::newRow("Auftrag") << ausHochkomma("{'auftrag':{'anfrage':{'id':5},'lieferant':{'company':'Rigging Nord'}}}")
                                 << "auftrag" << "";
    }
    void erfolg()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(QString, dialog);
        QFETCH(QString, meldung);
        AnfrageUmgebung u;
        QByteArray vorlagen = anfFirmenJson;
        // The common JSON has no templates, so two are added here to give the choice that must
        // outlive the send.
        vorlagen += ",'vorlagen':[{'id':1,'name':'Kurz'},{'id':2,'name':'Lang'}]";
        QVERIFY(u.zeige(vorlagen.constData()));
        QVERIFY(u.warteAuf(QStringLiteral("antwort-an")));
        u.server.route("POST", anfragenPfad, Antwort::json(antwort));
        auto *wofuer = static_cast<KleineAuswahl<qint64> *>(u.w(QStringLiteral("neue-anfrage-wofuer")));
        // The entry is made of the position's name and quantity. Choosing it sends that position's
        // id, which the check for "line_id" 12 below relies on.
        waehle(wofuer->feld()->box(), QStringLiteral("Truss 3 m (6)"));
        auto *vorlage = static_cast<KleineAuswahl<qint64> *>(u.w(QStringLiteral("neue-anfrage-vorlage")));
        waehle(vorlage->feld()->box(), QStringLiteral("Lang"));
        anfSchreibe(u.w(QStringLiteral("neue-anfrage-freitext")), QStringLiteral("Bitte bis Freitag"));
        u.drueck(QStringLiteral("neue-anfrage-firma-7"));
        u.verschicke();
        QVERIFY(warteBis([&] { return u.anzahl(anfSeitePfad) == 2; }));
        QVERIFY(u.koerper().contains(R"("line_id":"12")"));
        QVERIFY(u.koerper().contains(R"("template_id":"2")"));
        QCOMPARE(u.feld(QStringLiteral("neue-anfrage-bezeichnung"))->text(), "");
        QCOMPARE(u.feld(QStringLiteral("neue-anfrage-freitext"))->text(), "");
        // The reset returns the quantity to its default of 1 rather than to an empty field.
        QCOMPARE(u.feld(QStringLiteral("neue-anfrage-menge"))->text(), "1");
        QCOMPARE(wofuer->feld()->box()->currentText(), "– frei eintragen –");
        QCOMPARE(vorlage->feld()->box()->currentText(), "Lang");
        QVERIFY(!u.haken(QStringLiteral("neue-anfrage-firma-7"))->an());
        QVERIFY(u.form()->fehler().isEmpty());
        QVERIFY(!u.screen->hatUngespeichertes());
        if (!dialog.isEmpty()) {
            QDialog *folge = findeDialog(dialog, 5000);
            QVERIFY(folge);
            // The follow-up dialog has to go before the form beneath it can be used for the second
            // send.
            folge->reject();
        } else {
            QVERIFY(warteBis([&] { return Meldungsleiste::von(u.screen)->text() == meldung; }));
        }
        // The main contact stays ticked with its firm; the reply-to keeps the user's choice.
        u.drueck(QStringLiteral("neue-anfrage-firma-7"));
        QVERIFY(u.haken(QStringLiteral("neue-anfrage-kontakt-31"))->an());
        u.verschicke();
        QVERIFY(warteBis([&] { return u.anzahl(anfragenPfad) == 2; }));
        // The second body proves what was kept and what was not: still template 2 and the
        // reply-to, but an empty note.
        QVERIFY(u.koerper().contains(R"("template_id":"2","note":"","antwort_an":"ich")"));
    }

    void formular()
    {
        AnfrageUmgebung u;
        QVERIFY(u.zeige());
        auto *wofuer = static_cast<KleineAuswahl<qint64> *>(u.w(QStringLiteral("neue-anfrage-wofuer")));
        waehle(wofuer->feld()->box(), QStringLiteral("Truss 3 m (6)"));
        // Choosing a position fills in its name and quantity, here "Truss 3 m" and 6.
        QCOMPARE(u.feld(QStringLiteral("neue-anfrage-bezeichnung"))->text(), "Truss 3 m");
        QCOMPARE(u.feld(QStringLiteral("neue-anfrage-menge"))->text(), "6");
        QVERIFY(u.screen->hatUngespeichertes());
        // Going back to the free entry drops only the link to the position; the texts it filled in
        // stay and still count as unsaved.
        waehle(wofuer->feld()->box(), QStringLiteral("– frei eintragen –"));
        QCOMPARE(u.feld(QStringLiteral("neue-anfrage-bezeichnung"))->text(), "Truss 3 m");
        QCOMPARE(u.feld(QStringLiteral("neue-anfrage-menge"))->text(), "6");
        QVERIFY(u.screen->hatUngespeichertes());
        u.verschicke(false);
        QVERIFY(warteBis([&] { return u.anzahl(anfSeitePfad) == 2; }));
        // line_id is "0" although title and quantity came from position 12: only the current
        // choice decides, not where the texts came from.
        QVERIFY(u.koerper().startsWith(R"({"line_id":"0","title":"Truss 3 m","quantity":"6",)"));
        QVERIFY(!u.screen->hatUngespeichertes());

        // The quantity alone is no unsaved input; a letter in the title is, until it is gone.
        ersetze(u.w(QStringLiteral("neue-anfrage-menge")), QStringLiteral("3"));
        QVERIFY(!u.screen->hatUngespeichertes());
        ersetze(u.w(QStringLiteral("neue-anfrage-bezeichnung")), QStringLiteral("T"));
        QVERIFY(u.screen->hatUngespeichertes());
        ersetze(u.w(QStringLiteral("neue-anfrage-bezeichnung")), QString());
        QVERIFY(!u.screen->hatUngespeichertes());
    }

    // New page data go to the same form: ticked firms and typed texts stay; without suppliers it
    // goes and no longer holds the page.
    void neuLaden()
    {
        AnfrageUmgebung u;
        QVERIFY(u.zeige());
        // A QPointer turns null when the form is deleted, so it can show first that the form
        // stayed the same object and later that it is gone.
        const QPointer<NeueAnfrage> form = u.form();
        ersetze(u.w(QStringLiteral("neue-anfrage-bezeichnung")), QStringLiteral("Truss"));
        u.drueck(QStringLiteral("neue-anfrage-firma-7"));
        u.drueck(QStringLiteral("neue-anfrage-kontakt-32"));
        QByteArray neu = kostenJson(nullptr, anfFirmenJson);
        // The changed name serves as a marker: once it is on the screen, the new page data have
        // reached the form.
        neu.replace("Olaf Berg", "Olaf Berger");
        u.server.route("GET", anfSeitePfad, Antwort::json(neu));
        kosten_screen::kostenNeuLadenIn(u.container, 42);
        // The box is looked up anew on each pass, as it may be replaced during the reload and be
        // missing for a moment.
        QVERIFY(warteBis([&] { return u.haken(QStringLiteral("neue-anfrage-kontakt-33"))
                                      && u.haken(QStringLiteral("neue-anfrage-kontakt-33"))->text() == u"Olaf Berger (Lager)"; }));
        QCOMPARE(u.form(), form.data());
        QCOMPARE(u.feld(QStringLiteral("neue-anfrage-bezeichnung"))->text(), "Truss");
        QVERIFY(u.haken(QStringLiteral("neue-anfrage-firma-7"))->an());
        QVERIFY(u.haken(QStringLiteral("neue-anfrage-kontakt-32"))->an());
        QVERIFY(u.screen->hatUngespeichertes());

        // This page has no suppliers, so the form has to give way to the note that there is none.
        u.server.route("GET", anfSeitePfad, Antwort::json(kostenJson()));
        kosten_screen::kostenNeuLadenIn(u.container, 42);
        QVERIFY(u.warteAuf(QStringLiteral("kein-lieferant")));
        QVERIFY(warteBis([&] {
            // Delivers pending deferred deletes on each pass, so that the wait does not depend on
            // when an event loop would get to them.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return form.isNull();
        }));
        // The title and the ticks were still unsaved when the form went; a deleted form must no
        // longer count towards the page's unsaved state.
        QVERIFY(!u.screen->hatUngespeichertes());
    }
};

QUORVEL_TEST(KostenNeueAnfrageTest)
#include "test_kosten_neue_anfrage.moc"
