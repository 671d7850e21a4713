// The settings page's writes: saving with the token question, the test mail, the leave check.
#include "verwaltungtest.h"

#include "core/api/apiexception.h"
#include "core/ui/haken.h"
#include "core/ui/knopf.h"
#include "features/verwaltung/data/verwaltung_repository.h"
#include "features/verwaltung/presentation/einstellungen_formular.h"
#include "features/verwaltung/presentation/einstellungen_inhalt.h"
#include "features/verwaltung/presentation/verwaltung_providers.h"
#include "navigation/verlassenschutz.h"
#include "support/apitest.h"
#include "support/testmain.h"

#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include <memory>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// oeffne() fills %1 with true or false, unquoted, so that it arrives as a JSON boolean.
const char *const gespeichertJson =
    "{'werte':{'company_name':'Nordlicht','mail_method':'smtp','mail_from':'buero@nordlicht.example',"
    "'smtp_host':'smtp.alt.example','smtp_port':'587','smtp_user':'buero','smtp_secure':'tls','vat_percent':'19'},"
    "'schalter':{'pdf_archiv':false},'hat_photo_sync_token':%1}";

// The settings page; the answers to GET "/einstellungen" come in turn, the last one again.
struct SpeicherUmgebung : VerwaltungUmgebung
{
    // The handler holds its own reference to the list and not to this object. Answers added after
    // the route was registered therefore still reach it.
    SpeicherUmgebung() : antworten(std::make_shared<QList<Antwort>>())
    {
        route("GET", QStringLiteral("/import"), "{'laeufe':[]}");
        server.route("GET", "/api/v1/einstellungen", [a = antworten](const FakeServer::Anfrage &) {
            // Needs at least one entry, because first() on an empty list is not allowed; oeffne()
            // sees to that before the page makes a request.
            return a->size() > 1 ? a->takeFirst() : a->first();
        });
    }

    void laedt(const QByteArray &json) { laedt(Antwort::json(ausHochkomma(json.constData()))); }
    // Before the page opens: the first answer; after: the answer of every later load.
    void laedt(Antwort antwort)
    {
        // Without clearing, the answer that opened the page would stay at the front and the reload
        // after a save would get the old values once more.
        if (fenster)
            antworten->clear();
        antworten->append(std::move(antwort));
    }

    bool oeffne(bool tokenGespeichert = false)
    {
        // Fills in the standard answer unless the test has queued its own with laedt().
        if (antworten->isEmpty())
            laedt(QString::fromLatin1(gespeichertJson).arg(tokenGespeichert ? "true" : "false").toUtf8());
        if (!sitzung.meldeAn(R"({"id":1,"role":"admin"})"))
            return false;
        // Emptied after signing in, so that the counts below cover what the page itself requests.
        server.leereLog();
        return zeige<EinstellungenInhalt>([this] { return new EinstellungenInhalt(nullptr, container); }) != nullptr
               && warteAuf(QStringLiteral("company_name"));
    }

    EinstellungenFormular *formular() { return finde<EinstellungenFormular>(QStringLiteral("einstellungen"), fenster.get()); }
    Knopf *knopf(const QString &schluessel) { return finde<Knopf>(schluessel, fenster.get()); }
    void reiter(int index)
    {
        klicke(finde(QStringLiteral("reiter-%1").arg(index), fenster.get()));
        QTest::qWait(30);
    }
    void speichere() { klicke(knopf(QStringLiteral("einstellungen-speichern"))); }
    // Loads are the requests to this path that are not POSTs: two loads and one save make three
    // requests, and 3 - 1 = 2.
    int abrufe() const { return anfragenAn(QStringLiteral("/einstellungen")) - anzahlPosts(QStringLiteral("/einstellungen")); }
    int anzahlPosts(const QString &pfad) const
    {
        int n = 0;
        // Compares the full path, so a POST to the test mail does not count as a save.
        for (const FakeServer::Anfrage &a : server.anfragen())
            n += a.methode == "POST" && a.pfad == QStringLiteral("/api/v1") + pfad ? 1 : 0;
        return n;
    }
    QString ergebnis()
    {
        // Empty while there is no result box. A failure is shown in an error box, whose own text
        // is returned; for another widget the texts inside it are joined with "|".
        QWidget *w = finde(QStringLiteral("testmail-ergebnis"), fenster.get());
        if (!w)
            return {};
        if (auto *f = qobject_cast<Fehlerkasten *>(w))
            return f->text();
        return texteIn(w).join(u'|');
    }

    // Shared with the route handler set up in the constructor.
    std::shared_ptr<QList<Antwort>> antworten;
};

} // namespace

class EinstellungenSpeichernTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The typed values go as the whole body; the page loads once more and shows a fresh form
    // with the new values on "Firma".
    void speichern()
    {
        SpeicherUmgebung u;
        QVERIFY(u.oeffne());
        // Called after opening, so it replaces the first answer and is what the reload after the
        // save receives.
        u.laedt(QByteArray("{'werte':{'company_name':'Nordlicht Neu','vat_percent':'19'}}"));
        u.server.route("POST", "/api/v1/einstellungen", Antwort::json("{}").verzoegert(200));
        u.tippeIn(QStringLiteral("company_name"), QStringLiteral("Nordlicht Neu"));
        u.reiter(3);
        u.speichere();
        // The answer takes 200 ms, so the second click falls into the running save and must not
        // send another request; the count of one POST below depends on it.
        u.speichere();
        QVERIFY(warteBis([&] { return u.meldung() == u8"Einstellungen gespeichert."; }));
        // The reload replaces the form, so the field is looked up again on each try instead of
        // being kept in a pointer. The save was made on tab 3, and the new form has to start on
        // tab 0.
        QVERIFY(warteBis([&] {
            auto *feld = finde<QLineEdit>(QStringLiteral("company_name"), u.fenster.get());
            return feld && feld->text() == u8"Nordlicht Neu" && u.formular()->gezeigt() == 0;
        }));
        QCOMPARE(u.anzahlPosts(QStringLiteral("/einstellungen")), 1);
        // One load for opening the page and one after the save.
        QCOMPARE(u.abrufe(), 2);
        const JsonWert koerper = u.koerper(QStringLiteral("/einstellungen"));
        QCOMPARE(koerper["company_name"], JsonWert(QStringLiteral("Nordlicht Neu")));
        QCOMPARE(koerper["pdf_archiv"], JsonWert(false));
        // The whole form is sent, including fields on tabs that were not opened. A field that is
        // added or removed changes this number.
        QCOMPARE(koerper.size(), 65);
        QVERIFY(!u.formular()->speichert());
        QVERIFY(u.formular()->fehler().isEmpty());
    }

    void token_data()
    {
        QTest::addColumn<bool>("gespeichert");
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<bool>("loeschen");
        QTest::addColumn<QString>("frage");
        // An empty 'frage' means that no question is expected. A first token replaces nothing and
        // needs none; changing or deleting a stored token does, because the device that uses it
        // loses its access.
        QTest::newRow("erster Token") << false << " k9-Xq " << false << "";
        QTest::newRow("neuer Token") << true << "k9-Xq" << false
                                     << "Abhol-Token ändern|Ändern entwertet den alten Token sofort. Die Synology braucht "
                                        "danach den neuen.";
        QTest::newRow("löschen") << true << "" << true
                                 << "Abhol-Token ändern|Das Abhol-Token wird gelöscht – die Abholung ist dann ausgeschaltet, "
                                    "die Synology bekommt keine Antwort mehr.";
        QTest::newRow("ohne Änderung") << true << "" << false << "";
    }

    void token()
    {
        QFETCH(bool, gespeichert);
        QFETCH(QString, eingabe);
        QFETCH(bool, loeschen);
        QFETCH(QString, frage);
        // Rows with a question run twice, first refused and then confirmed. Rows without one have
        // nothing to refuse, so that pass is skipped.
        for (const bool ja : {false, true}) {
            if (frage.isEmpty() && !ja)
                continue;
            SpeicherUmgebung u;
            QVERIFY(u.oeffne(gespeichert));
            u.route("POST", QStringLiteral("/einstellungen"), "{}");
            u.reiter(5);
            if (!eingabe.isEmpty())
                u.tippeIn(QStringLiteral("photo_sync_token"), eingabe);
            if (loeschen)
                klicke(u.warteAuf(QStringLiteral("einstellungen-token-loeschen")));
            u.speichere();
            if (!frage.isEmpty()) {
                // Returns title and text of the question, joined with "|", while giving the
                // answer.
                QCOMPARE(u.beantworte(ja), frage);
                if (!ja) {
                    // Gives a wrongly sent request time to show up before the count is checked.
                    // After a refusal the typed token has to remain and the form must be ready for
                    // another try.
                    QTest::qWait(60);
                    QCOMPARE(u.anzahlPosts(QStringLiteral("/einstellungen")), 0);
                    QCOMPARE(u.text(QStringLiteral("photo_sync_token")), eingabe);
                    QVERIFY(!u.formular()->speichert());
                    continue;
                }
            }
            QVERIFY(warteBis([&] { return u.anzahlPosts(QStringLiteral("/einstellungen")) == 1; }));
            const JsonWert koerper = u.koerper(QStringLiteral("/einstellungen"));
            // A missing key reads as an empty JsonWert, which is what an empty input expects. A
            // typed token goes out trimmed: " k9-Xq " is sent as "k9-Xq".
            QCOMPARE(koerper["photo_sync_token"], eingabe.isEmpty() ? JsonWert() : JsonWert(eingabe.trimmed()));
            QCOMPARE(koerper.enthaelt("photo_sync_token_aus"), loeschen);
        }
    }

    void fehler_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("meldungen");
        QTest::addColumn<bool>("kasten");
        // The box needs both the validation code and at least one message. Without messages it
        // would be empty, so that case is reported like a server error, as a passing message.
        QTest::newRow("validation") << 422 << "validation" << QStringList{"A", "B"} << true;
        QTest::newRow("validation ohne Meldungen") << 422 << "validation" << QStringList() << false;
        QTest::newRow("500") << 500 << "server_error" << QStringList() << false;
    }

    void fehler()
    {
        QFETCH(int, status);
        QFETCH(QString, code);
        QFETCH(QStringList, meldungen);
        QFETCH(bool, kasten);
        SpeicherUmgebung u;
        QVERIFY(u.oeffne());
        u.server.route("POST", "/api/v1/einstellungen", Antwort::fehler(status, code, meldungen));
        // A height of 400 px leaves the mail tab something to scroll. The bar is then moved to its
        // end, so that the jump back to 0 can be observed once the error box appears.
        u.fenster->resize(1100, 400);
        u.reiter(3);
        u.tippeIn(QStringLiteral("smtp_host"), QStringLiteral("smtp.neu.example"));
        auto *rolle = finde<QScrollArea>(QStringLiteral("einstellungen-reiter-3"), u.fenster.get());
        rolle->verticalScrollBar()->setValue(rolle->verticalScrollBar()->maximum());
        u.speichere();
        // The POST is logged before its answer is handled, so the end of saving has to be awaited
        // as well.
        QVERIFY(warteBis([&] { return u.anzahlPosts(QStringLiteral("/einstellungen")) == 1 && !u.formular()->speichert(); }));
        QTest::qWait(30);
        if (kasten) {
            QCOMPARE(u.fehler(), meldungen);
            QCOMPARE(finde<Fehlerkasten>(QStringLiteral("einstellungen-fehler"), u.fenster.get())->text(), "• A\n• B");
            // The box must come into view even when the user was at the bottom of the tab.
            QVERIFY(warteBis([&] { return rolle->verticalScrollBar()->value() == 0; }));
            QCOMPARE(u.meldung(), "");
            speichereBild(u.fenster.get(), QStringLiteral("einstellungen-speicherfehler"));
        } else {
            QVERIFY(!finde(QStringLiteral("einstellungen-fehler"), u.fenster.get()));
            // The expected text comes from the same exception type, so a change of its wording
            // does not break this test.
            QCOMPARE(u.meldung(), ApiException(status, code).displayMessage());
        }
        // After a failure the input stays, the button works again and nothing is reloaded; the
        // count of 1 is the load from opening the page.
        QCOMPARE(u.text(QStringLiteral("smtp_host")), "smtp.neu.example");
        QVERIFY(u.knopf(QStringLiteral("einstellungen-speichern"))->isEnabled());
        QCOMPARE(u.abrufe(), 1);
    }

    // Only the mail values go, as typed and not saved; the result box shows the answer.
    void testmail_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("ergebnis");
        // A refused mail still has status 200: 'ok' decides, and the message and the server's
        // lines become bullet points. On success ('ok' may be 1) the message stands alone and the
        // server's reply is left out. A 404 has its own text, while a 500 uses the general one.
        QTest::newRow("abgelehnt")
            << QByteArray("{'ok':false,'meldung':'Anmeldung abgelehnt','server':['535 5.7.8 Authentication failed']}") << 200
            << "• Anmeldung abgelehnt\n• Server: 535 5.7.8 Authentication failed";
        QTest::newRow("verschickt") << QByteArray("{'ok':1,'meldung':'Test-Mail verschickt.','server':['250 Ok']}") << 200
                                    << "Test-Mail verschickt.";
        QTest::newRow("500") << QByteArray("{'error':'server_error'}") << 500
                             << "• " + ApiException(500, QStringLiteral("server_error")).displayMessage();
        QTest::newRow("404") << QByteArray("{'error':'not_found'}") << 404 << "• Dieser Server kennt die Test-Mail noch nicht.";
    }

    void testmail()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(int, status);
        QFETCH(QString, ergebnis);
        SpeicherUmgebung u;
        QVERIFY(u.oeffne());
        u.server.route("POST", "/api/v1/einstellungen/testmail", Antwort::json(ausHochkomma(antwort.constData()), status));
        u.reiter(3);
        u.tippeIn(QStringLiteral("smtp_host"), QStringLiteral("smtp.neu.example"));
        klicke(u.warteAuf(QStringLiteral("testmail")));
        // The box has to be filled and the run over, since the checks below need the final state.
        QVERIFY(warteBis([&] { return !u.formular()->testLaeuft() && !u.ergebnis().isEmpty(); }));
        QCOMPARE(u.ergebnis(), ergebnis);
        QCOMPARE(u.meldung(), "");
        const JsonWert koerper = u.koerper(QStringLiteral("/einstellungen/testmail"));
        QStringList schluessel;
        for (const JsonMitglied &m : koerper.toMap())
            schluessel.append(m.schluessel);
        // The exact list in its exact order. smtp_pass is missing because no password was typed,
        // and values from other tabs do not go along.
        QCOMPARE(schluessel, (QStringList{"mail_method", "mail_from", "mail_from_name", "smtp_host", "smtp_port", "smtp_user",
                                          "smtp_secure"}));
        QCOMPARE(koerper["smtp_host"], JsonWert(QStringLiteral("smtp.neu.example")));
        // Testing must not save the typed values on the side.
        QCOMPARE(u.anzahlPosts(QStringLiteral("/einstellungen")), 0);
        if (QTest::currentDataTag() == QByteArray("abgelehnt"))
            speichereBild(u.fenster.get(), QStringLiteral("einstellungen-testmail-fehler"));
    }

    // A typed password goes along; while the test runs the save still works, while a save runs
    // the test waits.
    void testmailUndSpeichern()
    {
        SpeicherUmgebung u;
        QVERIFY(u.oeffne());
        // Both answers take 500 ms, so the test mail is still under way when the save starts.
        u.server.route("POST", "/api/v1/einstellungen/testmail",
                       Antwort::json(ausHochkomma("{'ok':true,'meldung':'Gut.'}")).verzoegert(500));
        u.server.route("POST", "/api/v1/einstellungen", Antwort::json("{}").verzoegert(500));
        u.laedt(QByteArray("{'werte':{'company_name':'Nordlicht'}}"));
        u.reiter(3);
        u.tippeIn(QStringLiteral("smtp_pass"), QStringLiteral("geheim"));
        klicke(u.warteAuf(QStringLiteral("testmail")));
        // Checked straight after the click, while the answer is pending: the test button locks
        // itself and leaves the save button usable.
        QCOMPARE(u.knopf(QStringLiteral("testmail"))->text(), "Wird gesendet …");
        QVERIFY(!u.knopf(QStringLiteral("testmail"))->isEnabled());
        QVERIFY(u.knopf(QStringLiteral("einstellungen-speichern"))->isEnabled());
        u.speichere();
        QVERIFY(warteBis([&] { return u.anzahlPosts(QStringLiteral("/einstellungen")) == 1; }));
        // The delayed answer keeps the save running here.
        QVERIFY(u.formular()->speichert());
        QCOMPARE(u.koerper(QStringLiteral("/einstellungen/testmail"))["smtp_pass"], JsonWert(QStringLiteral("geheim")));
    }

    void testmailWartet45Sekunden()
    {
        FakeServer server;
        ApiZugang zugang(server);
        VerwaltungRepository repository(zugang.client);
        FakeUhr uhr;
        // This answer does not come, so the call can end only through its time limit.
        server.route("POST", "/api/v1/einstellungen/testmail", Antwort::haengen());
        auto lauf = starte(repository.testmail(EinstellungenFelder()));
        // The request has to be out before the clock moves, otherwise the time would pass before
        // the wait has begun.
        server.warteAufAnfragen(1);
        zugang.nachziehen(server);
        // The fake clock goes to one millisecond before the limit: 44999 + 1 = 45000 ms, or 45
        // seconds. The call must still be open at the first value and has to fail at the second.
        uhr.vorspulen(44999);
        QTest::qWait(60);
        QVERIFY(!lauf.fertig());
        uhr.vorspulen(1);
        QVERIFY(warteBis([&] { return lauf.fertig(); }));
        QVERIFY(lauf.fehler());
    }

    // No save button under the hosted tabs; typed text survives a visit to "Import".
    void reiter()
    {
        SpeicherUmgebung u;
        QVERIFY(u.oeffne());
        u.tippeIn(QStringLiteral("company_name"), QStringLiteral("Getippt"));
        // Index 6 is "Import" in this environment, as the wait below confirms.
        u.reiter(6);
        QVERIFY(u.warteAuf(QStringLiteral("import-inhalt")));
        QVERIFY(!u.knopf(QStringLiteral("einstellungen-speichern")));
        u.reiter(0);
        QCOMPARE(u.text(QStringLiteral("company_name")), "Getippt");
        QVERIFY(u.knopf(QStringLiteral("einstellungen-speichern")));
    }

    // Switching tabs, or typing and deleting, leaves nothing to ask about; a typed value asks.
    void verlassen()
    {
        SpeicherUmgebung u;
        QVERIFY(u.oeffne());
        // Starts as true, so that the check for false proves that darfGehen() has set it.
        bool gefragt = true;
        u.reiter(3);
        u.reiter(6);
        u.reiter(0);
        QVERIFY(u.darfGehen(false, &gefragt));
        QVERIFY(!gefragt);
        // Ends on the stored name again. The form compares values with what was loaded, so a
        // detour through another text does not count as a change.
        u.tippeIn(QStringLiteral("company_name"), QStringLiteral("Nordlicht X"));
        u.tippeIn(QStringLiteral("company_name"), QStringLiteral("Nordlicht"));
        QVERIFY(u.darfGehen(false, &gefragt));
        QVERIFY(!gefragt);
        u.tippeIn(QStringLiteral("company_name"), QStringLiteral("Anders"));
        // The first argument is the answer given to the question: refusing keeps the user on the
        // page, confirming lets them leave despite the changed value.
        QVERIFY(!u.darfGehen(false, &gefragt));
        QVERIFY(gefragt);
        QVERIFY(u.darfGehen(true));
    }

    // The check of a newer form stays when the older form closes.
    void neuererSchutzBleibt()
    {
        SpeicherUmgebung u;
        QVERIFY(u.oeffne());
        auto schutz = u.container.read(verlassenSchutzProvider);
        QVERIFY(schutz->hatPruefung());
        // The second form registers its own check in the shared guard. Closing the window destroys
        // the older form, which may remove its own check but not the newer one. The new form has
        // no parent, so the test deletes it itself, and after that no check remains.
        auto *neu = new EinstellungenFormular(Einstellungen(), nullptr, u.container);
        u.fenster.reset();
        QVERIFY(schutz->hatPruefung());
        delete neu;
        QVERIFY(!schutz->hatPruefung());
    }

    // Mended: a save whose reload fails leaves this form usable and guarded.
    void neuLadenScheitert()
    {
        SpeicherUmgebung u;
        QVERIFY(u.oeffne());
        // Takes the place of the opening answer, so the load after the successful save fails.
        u.laedt(Antwort::fehler(500, QStringLiteral("server_error")));
        u.route("POST", QStringLiteral("/einstellungen"), "{}");
        u.tippeIn(QStringLiteral("company_name"), QStringLiteral("Getippt"));
        // A QPointer becomes null when the form is destroyed. The checks below can therefore tell
        // whether the same form survived the failed reload or a new one took its place.
        QPointer<EinstellungenFormular> formular = u.formular();
        u.speichere();
        // The second load is the failing one, so the state after it is what is examined.
        QVERIFY(warteBis([&] { return u.abrufe() == 2; }));
        QVERIFY(warteBis([&] { return formular && !formular->speichert(); }));
        QVERIFY(formular == u.formular());
        QVERIFY(u.knopf(QStringLiteral("einstellungen-speichern"))->isEnabled());
        // A new edit after the failed reload must still raise the question, which shows that the
        // leave check was not dropped together with the save.
        u.tippeIn(QStringLiteral("company_name"), QStringLiteral("Noch mehr"));
        bool gefragt = false;
        QVERIFY(!u.darfGehen(false, &gefragt));
        QVERIFY(gefragt);
    }
};

QUORVEL_TEST(EinstellungenSpeichernTest)
#include "test_einstellungen_speichern.moc"
