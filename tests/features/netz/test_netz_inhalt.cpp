/*
 * Drives the network settings tab as a user would, against a fake server, and checks what it shows
 * and what it sends; the markup of the terms is tested apart from the tab. A tab test builds its
 * own NetzInhaltUmgebung, opens the tab on a given GET answer with oeffne(), and routes the POST
 * answer before the click that asks for it. It then waits on the request log or on visible text
 * before it compares, since answers arrive through the event loop. JSON is written with single
 * quotes and goes through ausHochkomma() or hochkommaJson() first.
 */
#include "netztest.h"

#include "core/api/api_providers.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/fehlerkasten.h"
#include "core/ui/haken.h"
#include "core/ui/knopf.h"
#include "core/ui/marke.h"
#include "features/netz/data/netz_repository.h"
#include "features/netz/presentation/netz_bedingungen.h"
#include "features/netz/presentation/netz_inhalt.h"
#include "features/netz/presentation/netz_providers.h"
#include "support/jsontest.h"
#include "support/testmain.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

#include <QTextBlock>
#include <QTextDocument>

#include <stdexcept>

// The tables further down carry QList<BedingungsBlock> and QList<TextSpanne> through Qt's meta
// type system, which handles a QList once its element type is declared. The macro specialises a Qt
// template, so it has to stand outside every namespace.
Q_DECLARE_METATYPE(quorvel::BedingungsBlock)
Q_DECLARE_METATYPE(quorvel::TextSpanne)

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Set up, not joined, open draft terms, one missing item, three users, contact person 3.
const char *const teilnahmeJson =
    "{'eingerichtet':true,'kennung':'q-nordlicht','index':'https://index.example','dabei':false,"
    "'fehlt':[{'feld':'Firmenname','wo':'Einstellungen › Firma'}],"
    "'bedingungen':{'titel':'Netz-Bedingungen','fassung':'1.2','geprueft':false,'offen':true,"
    "'text':'## Zweck\\nDas Netz **verbindet** Firmen.'},"
    "'einstellungen':{'netz_ansprechpartner':3,'netz_verfall_stunden':48,'netz_mail_bei_anfrage':false},"
    "'benutzer':[{'id':3,'name':'Anna Berg','email':'anna@firma.example'},{'id':4,'name':'Ben Kurz','email':''}],"
    "'index_stand':{'stand':'gelistet','teilnahme':'aktiv'},'index_zeit':'2026-02-10 09:05:33'}";

// The same firm with nothing missing.
const char *const teilnahmeBereitJson =
    "{'eingerichtet':true,'kennung':'q-nordlicht','dabei':false,"
    "'bedingungen':{'titel':'Netz-Bedingungen','fassung':'1.2','geprueft':true,'offen':true,'text':'Text'},"
    "'einstellungen':{'netz_ansprechpartner':3,'netz_verfall_stunden':48},"
    "'benutzer':[{'id':3,'name':'Anna Berg','email':'anna@firma.example'}]}";

// A repository whose writes fail with an error that is no ApiException.
class KaputtesRepository : public NetzRepository
{
public:
    using NetzRepository::NetzRepository;
    // Only the two writes are overridden. Loading the state is inherited, so the tab still opens
    // normally and the failure comes with the click.
    QCoro::Task<NetzStand> speichern(JsonWert) override
    {
        throw std::runtime_error("kaputt");
        // Never reached, but it makes this function a coroutine. Without it the exception would
        // leave the plain call at once instead of being kept in the task and thrown at the
        // co_await.
        co_return NetzStand();
    }
    QCoro::Task<NetzPruefung> pruefen() override
    {
        throw std::runtime_error("kaputt");
        // Needed for the same reason as in speichern(): it turns the function into a coroutine, so
        // the error travels through the task.
        co_return NetzPruefung();
    }
};

// One complete environment per test, so request log, clock and providers are not carried over. The
// finders search the window anew on each call and keep no pointer, because cards are rebuilt when
// a new state arrives and an old pointer would dangle.
struct NetzInhaltUmgebung : NetzUmgebung
{
    void stand(const char *json) { server.route("GET", "/api/v1/netz", Antwort::json(ausHochkomma(json))); }
    // Takes the path without "/api/v1", while anfragenNach() and speicherungen() use the full
    // path. A second call for the same path replaces the answer, which pruefenNeuerStand() relies
    // on. Route first, click afterwards.
    void antwort(const QString &pfad, Antwort a) { server.route("POST", QStringLiteral("/api/v1") + pfad, std::move(a)); }
    void antwort(const QString &pfad, const char *json) { antwort(pfad, Antwort::json(ausHochkomma(json))); }

    // Logs in, shows the tab and waits for its scroll area. With a null json the GET route stays
    // as the caller has set it and nothing is waited for, since the area may never come. Returns
    // null when the login or the wait fails, so callers wrap it in QVERIFY to stop the test there.
    NetzInhalt *oeffne(const char *json = teilnahmeJson, QSize groesse = {1100, 760})
    {
        if (json)
            stand(json);
        if (!meldeAn())
            return nullptr;
        // Drops whatever the login has sent, so the log begins with the tab's own requests.
        server.leereLog();
        auto *inhalt = zeige(new NetzInhalt(nullptr, container), groesse);
        // The scroll area is missing as long as there is no state, so its arrival means that the
        // answer has been taken in.
        if (json && !warteAuf(QStringLiteral("netz-rolle")))
            return nullptr;
        return inhalt;
    }

    QWidget *w(const QString &schluessel) { return finde(schluessel, fenster.get()); }
    Knopf *knopf(const QString &schluessel) { return finde<Knopf>(schluessel, fenster.get()); }
    Haken *haken(const QString &schluessel) { return finde<Haken>(schluessel, fenster.get()); }
    QLineEdit *stunden() { return finde<QLineEdit>(QStringLiteral("netz-verfall-stunden"), fenster.get()); }
    // Dereferences the found field without a check, so call it only while the settings form is
    // shown.
    QComboBox *kontakt() { return finde<AuswahlFeld>(QStringLiteral("netz-ansprechpartner"), fenster.get())->box(); }
    // The error box is part of the form even when there is nothing to report; its list is then
    // empty, as stundenRichtig() checks.
    QStringList speicherFehler() { return fenster->findChild<Fehlerkasten *>(QStringLiteral("netz-speicherfehler"))->fehler(); }
    // Reads the message and error boxes through their own text() and other widgets through
    // angezeigterText(). A missing widget gives "(fehlt)" instead of a crash, so a comparison
    // fails with a readable value. Where absence is a valid result, callers ask w() first.
    QString text(const QString &schluessel)
    {
        QWidget *x = w(schluessel);
        if (auto *m = qobject_cast<Meldung *>(x))
            return m->text();
        if (auto *f = qobject_cast<Fehlerkasten *>(x))
            return f->text();
        return x ? angezeigterText(x) : QStringLiteral("(fehlt)");
    }
    QStringList texte() { return netzTexte(fenster.get()); }
    int scrollWert() { return finde<QScrollArea>(QStringLiteral("netz-rolle"), fenster.get())->verticalScrollBar()->value(); }

    // Enters the value with key events, so the field sees real typing and not a setText(). The old
    // content is selected and deleted first; an empty text leaves the field cleared.
    void setzeStunden(const QString &text)
    {
        QLineEdit *feld = stunden();
        feld->setFocus();
        feld->selectAll();
        QTest::keyClick(feld, Qt::Key_Delete);
        if (!text.isEmpty())
            tippe(feld, text);
    }
    QList<FakeServer::Anfrage> speicherungen() const { return anfragenNach(QStringLiteral("/api/v1/netz/einstellungen")); }
    // constLast() needs a list that is not empty, so wait for a save to show up in the log before
    // calling this.
    JsonWert letzterKoerper() const { return JsonWert::ausJson(speicherungen().constLast().body); }
    // True when neither a save nor a check is running, which also holds before one has begun.
    // Waits for an answer therefore mostly pair it with a request count or a visible result.
    bool frei() { return !finde<NetzInhalt>(QStringLiteral("netz-inhalt"), fenster.get())->speichert()
                         && !finde<NetzInhalt>(QStringLiteral("netz-inhalt"), fenster.get())->prueft(); }
    void speichere()
    {
        klicke(knopf(QStringLiteral("netz-speichern")));
    }
};

} // namespace

// Covers the tab from the server's answer to the request body. Qt Test runs each slot by itself,
// and a slot with a partner ending in _data runs once for each row of that table. The class has no
// members, so the order of the slots does not matter.
class NetzInhaltTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An answer that is no object, or a server that is not set up: the warning, the operator's
    // hint and no further card.
    void nichtEingerichtet_data()
    {
        // The column type is QByteArray, so rows must stream a QByteArray too. Qt Test stores a
        // bare string literal as a QString, which would not match the column.
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("keine Liste") << QByteArray("[1,2]");
        QTest::newRow("leer") << QByteArray("{}");
        // This answer does carry terms and an identifier, so the row shows that the flag alone
        // decides: with 'eingerichtet' false none of it is displayed.
        QTest::newRow("nicht eingerichtet") << QByteArray("{'eingerichtet':false,'bedingungen':{'text':'x'},'kennung':'k'}");
    }

    void nichtEingerichtet()
    {
        QFETCH(QByteArray, json);
        NetzInhaltUmgebung u;
        QVERIFY(u.oeffne(json.constData()));
        QCOMPARE(u.text(QStringLiteral("netz-nicht-eingerichtet")), "Netz ist für dieses Unternehmen noch nicht eingerichtet.");
        QVERIFY(u.texte().contains(
            QStringLiteral("Der Betreiber muss die Instanz erst eintragen. Bis dahin gibt es hier nichts einzustellen.")));
        for (const char *schluessel : {"netz-karte-bedingungen", "netz-karte-teilnahme", "netz-karte-index", "netz-speichern",
                                       "netz-pruefen"})
            QVERIFY2(!u.w(QString::fromLatin1(schluessel)), schluessel);
        // The picture has one fixed name, so it is taken for one row only and the other rows do
        // not overwrite it.
        if (QTest::currentDataTag() == QByteArray("leer"))
            speichereBild(u.fenster.get(), QStringLiteral("netz-nicht-eingerichtet"));
    }

    // Without a state (a server without network) the tab shows nothing.
    void ohneStand()
    {
        NetzInhaltUmgebung u;
        // The route has to exist before oeffne(nullptr), which leaves it untouched.
        u.server.route("GET", "/api/v1/netz", Antwort::fehler(404, QStringLiteral("not_found")));
        QVERIFY(u.oeffne(nullptr));
        u.server.warteAufAnfragen(1);
        // Absence cannot be waited for. The pause gives a wrongly built card the time to appear
        // before the two checks.
        NetzUmgebung::ruhe(100);
        QVERIFY(!u.w(QStringLiteral("netz-rolle")));
        QVERIFY(!u.w(QStringLiteral("netz-karte-was")));
    }

    // 'erwartet' lists texts that must be on screen, 'nicht' those that must not. Both are
    // compared as whole texts, so a changed word or blank in the tab breaks the row.
    void bedingungen_data()
    {
        QTest::addColumn<QByteArray>("bedingungen");
        QTest::addColumn<QStringList>("erwartet");
        QTest::addColumn<QStringList>("nicht");
        const QString fehlt = QStringLiteral("Der Text der Netz-Bedingungen fehlt auf dem Server. Ohne ihn ist kein Beitritt möglich.");
        const QString entwurf = QStringLiteral("Dieser Text ist ein Entwurf und anwaltlich noch nicht geprüft. Sobald die "
                                               "geprüfte Fassung vorliegt, müsst ihr sie erneut bestätigen.");
        // Null and a list are no object and count as missing terms: only the notice is shown,
        // without the "Fassung –" placeholder that an empty object gets.
        QTest::newRow("null") << QByteArray("null") << QStringList{fehlt} << QStringList{QStringLiteral("Fassung –")};
        QTest::newRow("Liste") << QByteArray("[{'titel':'x'}]") << QStringList{fehlt} << QStringList{QStringLiteral("Fassung –")};
        // An empty object counts as existing terms with defaults: not checked by a lawyer, hence
        // the draft notice, no version, hence the dash, and not open, hence "Bestätigt".
        QTest::newRow("leer") << QByteArray("{}")
                              << QStringList{entwurf, QStringLiteral("Fassung –"), QStringLiteral("Bestätigt")}
                              << QStringList{fehlt};
        // The time 2026-01-15 10:00 appears as 15.01.2026 10:00. With 'geprueft' true the draft
        // notice has to be gone.
        QTest::newRow("bestätigt")
            << QByteArray("{'titel':'Netz-Bedingungen','fassung':'1.2','geprueft':true,'text':'x',"
                          "'bestaetigt':{'fassung':'1.2','zeit':'2026-01-15 10:00','benutzer':'Anna Berg'}}")
            << QStringList{QStringLiteral("Netz-Bedingungen"), QStringLiteral("Fassung 1.2"),
                           QStringLiteral("Bestätigt am 15.01.2026 10:00 von Anna Berg (Fassung 1.2)")}
            << QStringList{entwurf};
        // Missing time and name are left out together with their "am" and "von", so no gap or
        // placeholder remains in the sentence.
        QTest::newRow("bestätigt ohne Zeit und Name")
            << QByteArray("{'geprueft':true,'bestaetigt':{'fassung':'1.1'}}")
            << QStringList{QStringLiteral("Bestätigt (Fassung 1.1)")} << QStringList{entwurf};
    }

    void bedingungen()
    {
        QFETCH(QByteArray, bedingungen);
        QFETCH(QStringList, erwartet);
        QFETCH(QStringList, nicht);
        NetzInhaltUmgebung u;
        // The row's value goes in unquoted, so it can be null, a list or an object. The result
        // stays in a local variable because oeffne() gets only a pointer into it.
        const QByteArray json = "{'eingerichtet':true,'bedingungen':" + bedingungen + "}";
        QVERIFY(u.oeffne(json.constData()));
        QVERIFY(u.w(QStringLiteral("netz-karte-bedingungen")));
        const QStringList texte = u.texte();
        for (const QString &t : erwartet)
            QVERIFY2(texte.contains(t), qPrintable(t));
        for (const QString &t : nicht)
            QVERIFY2(!texte.contains(t), qPrintable(t));
        // No row sets 'offen', so the box for confirming must be absent in each of them.
        QVERIFY(!u.w(QStringLiteral("netz-bedingungen-bestaetigen")));
    }

    // With no settings, users or terms in the answer the form still opens: no contact, an empty
    // lapse time and no mail. The participation box is disabled because the terms are missing.
    void ohneEinstellungen()
    {
        NetzInhaltUmgebung u;
        QVERIFY(u.oeffne("{'eingerichtet':true}"));
        QCOMPARE(u.kontakt()->currentText(), "– keiner –");
        QCOMPARE(u.stunden()->text(), "");
        QVERIFY(!u.haken(QStringLiteral("netz-mail-bei-anfrage"))->isChecked());
        QVERIFY(!u.haken(QStringLiteral("netz-teilnahme"))->isEnabled());
    }

    // A wrong lapse time never reaches the server.
    void stundenFalsch_data()
    {
        QTest::addColumn<QString>("eingabe");
        // The allowed range is 1 to 720, so 0 and 721 lie just outside it. The others are empty, a
        // fraction, a letter and a negative number. Each input doubles as the name of its row.
        for (const char *e : {"", "0", "721", "1,5", "x", "-3"})
            QTest::newRow(e) << QString::fromLatin1(e);
    }

    void stundenFalsch()
    {
        QFETCH(QString, eingabe);
        NetzInhaltUmgebung u;
        // The window is only 420 high, so the cards do not fit and the area can scroll. The jump
        // to the top checked below needs that.
        QVERIFY(u.oeffne(teilnahmeJson, {1100, 420}));
        // A good answer is ready, so an empty log at the end is owed to the form's own check and
        // not to a missing route.
        u.antwort(QStringLiteral("/netz/einstellungen"), teilnahmeJson);
        u.setzeStunden(eingabe);
        auto *rolle = finde<QScrollArea>(QStringLiteral("netz-rolle"), u.fenster.get());
        // Starts from the bottom, because the error box becomes visible by scrolling back to 0.
        // The check after this makes sure that there really was a way to scroll.
        rolle->verticalScrollBar()->setValue(rolle->verticalScrollBar()->maximum());
        QVERIFY(u.scrollWert() > 0);
        u.speichere();
        QCOMPARE(u.speicherFehler(),
                 QStringList{"Bei «Anfragen verfallen nach (Stunden)» bitte eine ganze Zahl von 1 bis 720 eintragen."});
        QVERIFY(warteBis([&] { return u.scrollWert() == 0; }));
        // Leaves time for a request that should not come; without the pause the empty log would
        // prove little.
        NetzUmgebung::ruhe();
        QVERIFY(u.speicherungen().isEmpty());
        // The rejected input stays in the field, so the user can correct it.
        QCOMPARE(u.stunden()->text(), eingabe);
    }

    void stundenRichtig_data()
    {
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<int>("stunden");
        // Blanks around the number are ignored: " 48 " is sent as 48. The other two rows are the
        // limits, which are themselves allowed.
        QTest::newRow("Blanks") << QStringLiteral(" 48 ") << 48;
        QTest::newRow("1") << QStringLiteral("1") << 1;
        QTest::newRow("720") << QStringLiteral("720") << 720;
    }

    void stundenRichtig()
    {
        QFETCH(QString, eingabe);
        QFETCH(int, stunden);
        NetzInhaltUmgebung u;
        QVERIFY(u.oeffne());
        u.antwort(QStringLiteral("/netz/einstellungen"), teilnahmeJson);
        u.setzeStunden(eingabe);
        u.speichere();
        QVERIFY(warteBis([&] { return u.speicherungen().size() == 1; }));
        // Compared with a JsonWert made from an int, so the value must go out as a JSON number and
        // not as the typed text.
        QCOMPARE(u.letzterKoerper()["netz_verfall_stunden"], JsonWert(stunden));
        QVERIFY(u.speicherFehler().isEmpty());
    }

    // The body with its JSON kinds; the success message; the form from the answer.
    void speichern()
    {
        NetzInhaltUmgebung u;
        QVERIFY(u.oeffne(teilnahmeBereitJson));
        // The answer holds 72 while the form sends 48. Seeing 72 afterwards proves that the form
        // was filled from the answer and did not just keep its own value.
        u.antwort(QStringLiteral("/netz/einstellungen"),
                  "{'eingerichtet':true,'dabei':true,'einstellungen':{'netz_ansprechpartner':3,'netz_verfall_stunden':72},"
                  "'bedingungen':{'offen':true,'geprueft':true,'text':'Neu'},'benutzer':[{'id':3,'name':'Anna Berg'}]}");
        klicke(u.haken(QStringLiteral("netz-teilnahme")));
        u.speichere();
        QVERIFY(warteBis([&] { return u.speicherungen().size() == 1 && u.frei(); }));
        // Compared byte for byte, so the order of the keys counts as well. The mail setting is
        // missing in the loaded state and goes out as false, and there is no "netz_bedingungen"
        // because the box was not ticked.
        QCOMPARE(u.speicherungen().at(0).body,
                 R"({"netz_aktiv":true,"netz_verfall_stunden":48,"netz_mail_bei_anfrage":false,"netz_ansprechpartner":3})");
        QVERIFY(!u.speicherungen().at(0).hatHeader("Idempotency-Key"));
        QCOMPARE(netzMeldung(), "Netz-Einstellungen gespeichert.");
        QCOMPARE(u.stunden()->text(), "72");
        QVERIFY(u.haken(QStringLiteral("netz-teilnahme"))->isChecked());
        QCOMPARE(u.knopf(QStringLiteral("netz-speichern"))->text(), "Netz-Einstellungen speichern");
        // Moves the test clock on by 4000 instead of waiting in real time, after which the message
        // has to disappear.
        u.uhr.vorspulen(4000);
        QVERIFY(warteBis([] { return netzMeldung().isEmpty(); }));
    }

    // Open terms with the box ticked go along as "netz_bedingungen"; the answer unticks it.
    void bedingungenBestaetigen()
    {
        NetzInhaltUmgebung u;
        QVERIFY(u.oeffne(teilnahmeBereitJson));
        u.antwort(QStringLiteral("/netz/einstellungen"), teilnahmeBereitJson);
        // Only the terms are confirmed here. The participation box stays unticked, so the expected
        // body has "netz_bedingungen" true next to "netz_aktiv" false.
        klicke(u.haken(QStringLiteral("netz-bedingungen-bestaetigen")));
        QVERIFY(u.haken(QStringLiteral("netz-bedingungen-bestaetigen"))->isChecked());
        u.speichere();
        QVERIFY(warteBis([&] { return u.speicherungen().size() == 1 && u.frei(); }));
        QCOMPARE(u.speicherungen().at(0).body,
                 R"({"netz_bedingungen":true,"netz_aktiv":false,"netz_verfall_stunden":48,"netz_mail_bei_anfrage":false,"netz_ansprechpartner":3})");
        // The terms card is made anew from the answer, its box unticked.
        QVERIFY(warteBis([&] {
            // Looked up again on each round, since the card is being replaced. The null check
            // covers the moment in which there is no box.
            Haken *h = u.haken(QStringLiteral("netz-bedingungen-bestaetigen"));
            return h && !h->isChecked();
        }));
        // The second save shows that a confirmation is sent once: the terms are still open in the
        // answer, but the new box is unticked, so the key is left out.
        u.speichere();
        QVERIFY(warteBis([&] { return u.speicherungen().size() == 2 && u.frei(); }));
        QVERIFY(!u.letzterKoerper().enthaelt("netz_bedingungen"));
    }

    // Terms that are not open are never confirmed, whatever was ticked before.
    void bedingungenNichtOffen()
    {
        NetzInhaltUmgebung u;
        QVERIFY(u.oeffne(teilnahmeBereitJson));
        // The tick is set while the terms are open. The check that follows brings a state in which
        // they are not, and the box vanishes with the tick still in it.
        klicke(u.haken(QStringLiteral("netz-bedingungen-bestaetigen")));
        u.antwort(QStringLiteral("/netz/pruefen"),
                  "{'saetze':[],'netz':{'eingerichtet':true,'bedingungen':{'offen':false,'geprueft':true},"
                  "'einstellungen':{'netz_verfall_stunden':5}}}");
        klicke(u.knopf(QStringLiteral("netz-pruefen")));
        // The new terms carry no 'bestaetigt' entry, so the plain word "Bestätigt" is the sign
        // that the card has been redrawn.
        QVERIFY(warteBis([&] { return u.frei() && u.texte().contains(QStringLiteral("Bestätigt")); }));
        QVERIFY(!u.w(QStringLiteral("netz-bedingungen-bestaetigen")));
        u.antwort(QStringLiteral("/netz/einstellungen"), teilnahmeBereitJson);
        u.speichere();
        QVERIFY(warteBis([&] { return u.speicherungen().size() == 1; }));
        QVERIFY(!u.letzterKoerper().enthaelt("netz_bedingungen"));
    }

    // Errors with the code "validation" or "netz" put their messages into the box at the top of
    // the form. Without messages, or with another code, one general sentence goes to the message
    // bar. In each row exactly one of 'oben' and 'snack' is filled.
    void speicherFehler_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("meldungen");
        QTest::addColumn<QStringList>("oben");
        QTest::addColumn<QString>("snack");
        QTest::newRow("validation") << 422 << "validation" << QStringList{"Zu lang.", "Zu kurz."}
                                    << QStringList{"Zu lang.", "Zu kurz."} << "";
        QTest::newRow("netz") << 502 << "netz" << QStringList{"Index nicht erreichbar."}
                              << QStringList{"Index nicht erreichbar."} << "";
        QTest::newRow("validation ohne Meldungen") << 422 << "validation" << QStringList() << QStringList()
                                                   << "Die Eingaben sind unvollständig oder ungültig.";
        QTest::newRow("500") << 500 << "server_error" << QStringList() << QStringList()
                             << "Der Server hat einen Fehler gemeldet. Bitte später erneut versuchen.";
    }

    void speicherFehler()
    {
        QFETCH(int, status);
        QFETCH(QString, code);
        QFETCH(QStringList, meldungen);
        QFETCH(QStringList, oben);
        QFETCH(QString, snack);
        NetzInhaltUmgebung u;
        QVERIFY(u.oeffne(teilnahmeJson, {1100, 420}));
        u.antwort(QStringLiteral("/netz/einstellungen"), Antwort::fehler(status, code, meldungen));
        // Both values differ from the loaded state, 96 instead of 48 and the mail box ticked, so
        // the checks below can tell that a failed save does not reset the form.
        u.setzeStunden(QStringLiteral("96"));
        klicke(u.haken(QStringLiteral("netz-mail-bei-anfrage")));
        auto *rolle = finde<QScrollArea>(QStringLiteral("netz-rolle"), u.fenster.get());
        rolle->verticalScrollBar()->setValue(rolle->verticalScrollBar()->maximum());
        u.speichere();
        QVERIFY(warteBis([&] { return u.speicherungen().size() == 1 && u.frei(); }));
        QCOMPARE(u.speicherFehler(), oben);
        if (!oben.isEmpty())
            QVERIFY(warteBis([&] { return u.scrollWert() == 0; }));
        // The row's text only tells whether a message is due. The compared one is built from
        // status and code, so it follows the texts of ApiException.
        if (!snack.isEmpty())
            QCOMPARE(netzMeldung(), ApiException(status, code).displayMessage());
        else
            QCOMPARE(netzMeldung(), "");
        QCOMPARE(u.stunden()->text(), "96");
        QVERIFY(u.haken(QStringLiteral("netz-mail-bei-anfrage"))->isChecked());
        QVERIFY(u.knopf(QStringLiteral("netz-speichern"))->isEnabled());
        if (QTest::currentDataTag() == QByteArray("validation"))
            speichereBild(u.fenster.get(), QStringLiteral("netz-speicherfehler"));
    }

    // Failures that are no server answer: the save's and the check's own texts.
    void unerwartet()
    {
        NetzInhaltUmgebung u;
        // The replacement has to be registered before oeffne() builds the tab, so that the tab
        // gets this repository from the start.
        u.container.ueberschreibe(netzRepositoryProvider, std::function<std::shared_ptr<NetzRepository>(Ref &)>([](Ref &ref) {
                                      return std::shared_ptr<NetzRepository>(
                                          std::make_shared<KaputtesRepository>(ref.watch(apiClientProvider)));
                                  }));
        QVERIFY(u.oeffne());
        u.setzeStunden(QStringLiteral("12"));
        u.speichere();
        // An exception of another type must not escape: the save reports its own text, ends the
        // busy state and leaves the typed 12 in place.
        QVERIFY(warteBis([&] { return netzMeldung() == u8"Unerwarteter Fehler. Nicht gespeichert."; }));
        QVERIFY(u.frei());
        QCOMPARE(u.stunden()->text(), "12");
        klicke(u.knopf(QStringLiteral("netz-pruefen")));
        QVERIFY(warteBis([&] { return u.frei(); }));
        // The check reports within its card and not in the message bar. The bullet comes from the
        // error box, which puts one before each message.
        QCOMPARE(u.text(QStringLiteral("netz-pruef-fehler")), "• Unerwarteter Fehler. Nicht geprüft.");
    }

    void pruefen_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("saetze");
        QTest::addColumn<QString>("fehler");
        // An accepted check with no sentences still has to say something, so a fixed sentence
        // stands in. Several sentences are shown one to a line.
        QTest::newRow("keine Sätze") << QByteArray("{'saetze':[]}") << 200 << "Verbindung geprüft." << "";
        QTest::newRow("zwei Sätze") << QByteArray("{'saetze':['Index erreicht.','Eintrag aktuell.']}") << 200
                                    << "Index erreicht.\nEintrag aktuell." << "";
        QTest::newRow("abgelehnt mit Meldungen") << QByteArray("{'error':'netz','messages':['Index weg.','Später.']}") << 502
                                                 << "" << "• Index weg.\n• Später.";
        // The expected text is taken from ApiException instead of being written out, so the row
        // stays right when the general wording changes.
        QTest::newRow("abgelehnt ohne Meldungen") << QByteArray("{'error':'server_error'}") << 500 << ""
                                                  << "• " + ApiException(500, QStringLiteral("server_error")).displayMessage();
    }

    void pruefen()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(int, status);
        QFETCH(QString, saetze);
        QFETCH(QString, fehler);
        NetzInhaltUmgebung u;
        QVERIFY(u.oeffne());
        u.antwort(QStringLiteral("/netz/pruefen"), Antwort::json(ausHochkomma(antwort.constData()), status));
        klicke(u.knopf(QStringLiteral("netz-pruefen")));
        QVERIFY(warteBis([&] { return u.anfragenNach(QStringLiteral("/api/v1/netz/pruefen")).size() == 1 && u.frei(); }));
        // The check takes no input: its POST has an empty body.
        QCOMPARE(u.anfragenNach(QStringLiteral("/api/v1/netz/pruefen")).at(0).body, "");
        // One of the two widgets is missing in each row, and text() would give "(fehlt)" for it.
        // The question to w() turns that into the empty text used in the table.
        QCOMPARE(u.w(QStringLiteral("netz-pruef-saetze")) ? u.text(QStringLiteral("netz-pruef-saetze")) : QString(), saetze);
        QCOMPARE(u.w(QStringLiteral("netz-pruef-fehler")) ? u.text(QStringLiteral("netz-pruef-fehler")) : QString(), fehler);
        // Neither a good nor a failed check uses the message bar.
        QCOMPARE(netzMeldung(), "");
        if (QTest::currentDataTag() == QByteArray("zwei Sätze"))
            speichereBild(u.fenster.get(), QStringLiteral("netz-gepruft"));
    }

    // A check that brings a new state redraws the cards and keeps what was typed; "netz": {}
    // changes nothing.
    void pruefenNeuerStand()
    {
        NetzInhaltUmgebung u;
        QVERIFY(u.oeffne());
        // 99 is typed but not saved. The loaded state says 48 and the second check will bring 12,
        // so the three sources can be told apart at the end.
        u.setzeStunden(QStringLiteral("99"));
        // An empty 'netz' object is no new state. If it were taken over, the identifier
        // "q-nordlicht" would be lost.
        u.antwort(QStringLiteral("/netz/pruefen"), "{'saetze':[],'netz':{}}");
        klicke(u.knopf(QStringLiteral("netz-pruefen")));
        QVERIFY(warteBis([&] { return u.frei() && u.w(QStringLiteral("netz-pruef-saetze")); }));
        QCOMPARE(u.text(QStringLiteral("netz-index-kennung")), "q-nordlicht");
        u.antwort(QStringLiteral("/netz/pruefen"),
                  "{'saetze':['Neu eingetragen.'],'netz':{'eingerichtet':true,'kennung':'q-neu','dabei':true,"
                  "'einstellungen':{'netz_verfall_stunden':12}}}");
        klicke(u.knopf(QStringLiteral("netz-pruefen")));
        QVERIFY(warteBis([&] { return u.text(QStringLiteral("netz-index-kennung")) == u"q-neu"; }));
        // The cards follow the new state, but the field keeps the typed 99 and not the 12 just
        // received. A save differs here: its answer does fill the form.
        QCOMPARE(u.stunden()->text(), "99");
        // The new state is a member's and has no 'fehlt' list, so the notice from the first state
        // must be gone. It has no terms either, which the next wait checks.
        QVERIFY(!u.w(QStringLiteral("netz-fehlt")));
        QVERIFY(warteBis([&] {
            return u.texte().contains(QStringLiteral("Der Text der Netz-Bedingungen fehlt auf dem Server. Ohne ihn ist kein "
                                                     "Beitritt möglich."));
        }));
    }

    // While a save or a check runs, both buttons are disabled and tell what runs.
    void beschaeftigt_data()
    {
        QTest::addColumn<QString>("knopf");
        QTest::addColumn<QString>("pfad");
        QTest::addColumn<QString>("text");
        QTest::newRow("speichern") << "netz-speichern" << "/netz/einstellungen" << "Wird gespeichert …";
        QTest::newRow("prüfen") << "netz-pruefen" << "/netz/pruefen" << "Wird geprüft …";
    }

    void beschaeftigt()
    {
        QFETCH(QString, knopf);
        QFETCH(QString, pfad);
        QFETCH(QString, text);
        NetzInhaltUmgebung u;
        QVERIFY(u.oeffne());
        // The delay of 400 ms keeps the action running while the texts and both buttons are
        // checked.
        u.antwort(pfad, Antwort::json(ausHochkomma(teilnahmeJson)).verzoegert(400));
        klicke(u.knopf(knopf));
        // Compared without waiting: the busy state has to be set within the click itself,
        // otherwise a quick second click could start another request.
        QCOMPARE(u.knopf(knopf)->text(), text);
        QVERIFY(!u.knopf(QStringLiteral("netz-speichern"))->isEnabled());
        QVERIFY(!u.knopf(QStringLiteral("netz-pruefen"))->isEnabled());
        // A second start does nothing.
        u.speichere();
        klicke(u.knopf(QStringLiteral("netz-pruefen")));
        QVERIFY(warteBis([&] { return u.frei(); }));
        NetzUmgebung::ruhe();
        // Counts the writing requests on all paths, so one is the right number whichever action
        // came first. The pause before it lets a late second request show up.
        QCOMPARE(schreibwege(u.server).size(), 1);
        QVERIFY(u.knopf(QStringLiteral("netz-speichern"))->isEnabled());
        QCOMPARE(u.knopf(QStringLiteral("netz-pruefen"))->text(), "Verbindung prüfen");
    }

    void teilnahme_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("frei");
        QTest::addColumn<QString>("fehlt");
        // Terms that merely have a text are enough for joining; being a draft does not block the
        // participation box.
        const QByteArray b = "'bedingungen':{'text':'x'}";
        QTest::newRow("bereit") << "{'eingerichtet':true," + b + "}" << true << "";
        // The first entry names the place to fill it in, the second has no 'wo' and so ends after
        // its name. One open item is already enough to disable the box.
        QTest::newRow("ein Eintrag fehlt")
            << "{'eingerichtet':true," + b + ",'fehlt':[{'feld':'Firmenname','wo':'Einstellungen › Firma'},{'feld':'USt-IdNr.'}]}"
            << false << "Zum Beitritt fehlt noch:\n• Firmenname – einzutragen unter Einstellungen › Firma\n• USt-IdNr.";
        QTest::newRow("ohne Bedingungen") << QByteArray("{'eingerichtet':true}") << false << "";
        // A member's box stays usable although the terms are missing and an item is listed, and
        // the list of missing items is not shown.
        QTest::newRow("dabei") << QByteArray("{'eingerichtet':true,'dabei':true,'fehlt':[{'feld':'Firmenname'}]}") << true << "";
    }

    void teilnahme()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, frei);
        QFETCH(QString, fehlt);
        NetzInhaltUmgebung u;
        QVERIFY(u.oeffne(json.constData()));
        QCOMPARE(u.haken(QStringLiteral("netz-teilnahme"))->isEnabled(), frei);
        QCOMPARE(u.w(QStringLiteral("netz-fehlt")) ? u.text(QStringLiteral("netz-fehlt")) : QString(), fehlt);
        QVERIFY(!u.w(QStringLiteral("netz-abweichung")));
    }

    void abweichung()
    {
        NetzInhaltUmgebung u;
        QVERIFY(u.oeffne("{'eingerichtet':true,'dabei':true,'abweichung':'Muster GmbH'}"));
        QCOMPARE(u.text(QStringLiteral("netz-abweichung")),
                 "Der Index führt die Firma als «Muster GmbH», hier steht etwas anderes. Das löst sich nicht von "
                 "selbst: Haken richtig setzen und speichern.");
    }

    // The contact choice: "– keiner –" first, then the users; a stored one not among them.
    void kontakt()
    {
        NetzInhaltUmgebung u;
        QVERIFY(u.oeffne(teilnahmeJson));
        // The mail address follows in brackets only when there is one, so the user with an empty
        // address appears by name alone.
        QCOMPARE(eintraege(u.kontakt()),
                 (QStringList{"– keiner –", "Anna Berg (anna@firma.example)", "Ben Kurz"}));
        QCOMPARE(u.kontakt()->currentText(), "Anna Berg (anna@firma.example)");
        waehle(u.kontakt(), QStringLiteral("Ben Kurz"));
        u.antwort(QStringLiteral("/netz/einstellungen"), teilnahmeJson);
        u.speichere();
        QVERIFY(warteBis([&] { return u.speicherungen().size() == 1; }));
        // The visible text is mapped back to the user's id: "Ben Kurz" has to go out as the number
        // 4.
        QCOMPARE(u.letzterKoerper()["netz_ansprechpartner"], JsonWert(4));

        NetzInhaltUmgebung v;
        // Id 9 is stored but belongs to none of the listed users. It gets an entry of its own, so
        // the form shows what is stored instead of falling back to no contact.
        QVERIFY(v.oeffne("{'eingerichtet':true,'einstellungen':{'netz_ansprechpartner':9},"
                         "'benutzer':[{'id':3,'name':'Anna Berg','email':'anna@firma.example'}]}"));
        QCOMPARE(v.kontakt()->currentText(), "Benutzer Nr. 9 (nicht in der Liste)");
    }

    void index_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("stand");
        QTest::addColumn<QString>("zeit");
        // State and participation are joined by a slash and the joining date follows after a dot.
        // Parts that are missing take their separator with them, so a single part stands alone and
        // no part at all gives the dash.
        QTest::newRow("beides") << QByteArray("{'index_stand':{'stand':'gelistet','teilnahme':'aktiv'},'index_zeit':'2026-02-10 09:05:33'}")
                                << "gelistet / Teilnahme aktiv" << "10.02.2026 09:05";
        QTest::newRow("leer") << QByteArray("{'index_stand':{},'index_zeit':''}") << "–" << "–";
        QTest::newRow("nur Teilnahme") << QByteArray("{'index_stand':{'teilnahme':'aktiv'},'index_zeit':'2026-02-10'}")
                                       << "Teilnahme aktiv" << "10.02.2026";
        QTest::newRow("alles") << QByteArray("{'index_stand':{'stand':'gelistet','teilnahme':'aktiv','beigetreten':'2026-01-02 08:00:00'}}")
                               << "gelistet / Teilnahme aktiv · beigetreten 02.01.2026 08:00" << "–";
        QTest::newRow("nur beigetreten") << QByteArray("{'index_stand':{'beigetreten':'2026-01-02'}}")
                                         << "beigetreten 02.01.2026" << "–";
    }

    void index()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, stand);
        QFETCH(QString, zeit);
        // Parses the JSON and calls the static helpers directly, so neither window nor server is
        // needed.
        const NetzStand s = NetzStand::fromJson(hochkommaJson(json));
        QCOMPARE(NetzInhalt::indexText(s.indexStand), stand);
        // _zeitText() turns an empty time into an empty text, so the dash for a missing time is
        // added here.
        QCOMPARE(s.indexZeit.isEmpty() ? QStringLiteral("–") : NetzInhalt::_zeitText(s.indexZeit), zeit);
    }

    void zeitText_data()
    {
        QTest::addColumn<QString>("zeit");
        QTest::addColumn<QString>("text");
        // Seconds are dropped, a plain date gets no time, and a text that is no date comes back
        // unchanged instead of disappearing.
        QTest::newRow("mit Sekunden") << "2026-02-10 09:05:33" << "10.02.2026 09:05";
        QTest::newRow("Datum") << "2026-02-10" << "10.02.2026";
        QTest::newRow("leer") << "" << "";
        QTest::newRow("anderes") << "gestern" << "gestern";
    }

    void zeitText()
    {
        QFETCH(QString, zeit);
        QFETCH(QString, text);
        QCOMPARE(NetzInhalt::_zeitText(zeit), text);
    }

    // The index card's values; "Kennung" and "Index" can be selected.
    void indexKarte()
    {
        NetzInhaltUmgebung u;
        QVERIFY(u.oeffne());
        QCOMPARE(u.text(QStringLiteral("netz-index-stand")), "gelistet / Teilnahme aktiv");
        QCOMPARE(u.text(QStringLiteral("netz-index-zeit")), "10.02.2026 09:05");
        for (const char *s : {"netz-index-kennung", "netz-index-index"})
            QVERIFY(finde<QLabel>(QString::fromLatin1(s), u.fenster.get())->textInteractionFlags() & Qt::TextSelectableByMouse);
        // A QLabel guesses the format by default and would render markup in a server's value.
        // Plain text shows it literally.
        QCOMPARE(finde<QLabel>(QStringLiteral("netz-index-kennung"), u.fenster.get())->textFormat(), Qt::PlainText);
    }

    // The tab is gone before the answer: nothing is set and nothing breaks.
    void geschlossen()
    {
        NetzInhaltUmgebung u;
        QVERIFY(u.oeffne());
        // The answer is held back for 300 ms, so the window can be destroyed while the save is
        // still waiting for it.
        u.antwort(QStringLiteral("/netz/einstellungen"),
                  Antwort::json(ausHochkomma("{'eingerichtet':true,'kennung':'spaet'}")).verzoegert(300));
        u.speichere();
        u.server.warteAufAnfragen(1);
        u.fenster.reset();
        // Longer than the delay, so the answer does arrive, now without a tab that could take it.
        NetzUmgebung::ruhe(500);
        u.container.raeumeAuf();
        // After the clean-up the state's provider must be gone: neither the destroyed tab nor the
        // finished save may still hold on to it.
        QVERIFY(!u.container.existiert(netzProvider));
        QCOMPARE(netzMeldung(), "");
    }

    // Every control is reached with Tab and named for screen readers.
    void tastatur()
    {
        NetzInhaltUmgebung u;
        QVERIFY(u.oeffne(teilnahmeBereitJson));
        for (const char *s : {"netz-bedingungen-bestaetigen", "netz-teilnahme", "netz-mail-bei-anfrage", "netz-speichern",
                              "netz-pruefen"}) {
            QWidget *w = u.w(QString::fromLatin1(s));
            QVERIFY2(w && w->focusPolicy() & Qt::TabFocus, s);
            // A control may get its name from an accessible name or from its visible text; one of
            // the two must be there.
            QVERIFY2(!w->accessibleName().isEmpty() || !angezeigterText(w).isEmpty(), s);
        }
        QVERIFY(u.kontakt()->focusPolicy() & Qt::TabFocus);
        QVERIFY(u.stunden()->focusPolicy() & Qt::TabFocus);
    }

    // Takes the pictures of the tab before and after joining. The windows are tall so that more of
    // the cards is in view. The double backslash keeps \n as an escape for the JSON parser.
    void bilder()
    {
        NetzInhaltUmgebung u;
        QVERIFY(u.oeffne(teilnahmeJson, {1100, 1100}));
        speichereBild(u.fenster.get(), QStringLiteral("netz-nicht-beigetreten"));
        NetzInhaltUmgebung v;
        QVERIFY(v.oeffne("{'eingerichtet':true,'kennung':'q-nordlicht','index':'https://index.example','dabei':true,"
                         "'bedingungen':{'titel':'Netz-Bedingungen','fassung':'1.2','geprueft':true,'text':'## Zweck\\n"
                         "Das Netz **verbindet** Firmen.','bestaetigt':{'fassung':'1.2','zeit':'2026-01-15 10:00',"
                         "'benutzer':'Anna Berg'}},'einstellungen':{'netz_ansprechpartner':3,'netz_verfall_stunden':48,"
                         "'netz_mail_bei_anfrage':true},'benutzer':[{'id':3,'name':'Anna Berg','email':'anna@firma.example'}],"
                         "'index_stand':{'stand':'gelistet','teilnahme':'aktiv','beigetreten':'2026-01-15'},"
                         "'index_zeit':'2026-02-10 09:05:33'}",
                         {1100, 1000}));
        QCOMPARE(v.text(QStringLiteral("netz-bedingungen-bestaetigt")),
                 "Bestätigt am 15.01.2026 10:00 von Anna Berg (Fassung 1.2)");
        speichereBild(v.fenster.get(), QStringLiteral("netz-beigetreten"));
    }
};

// The terms' light markup.
class NetzBedingungenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A block is a text with a flag that is true for a title. A line break inside a paragraph
    // becomes a blank and an empty line ends the paragraph. Bold marks stay in the block, since
    // fettSpannen() deals with them later.
    void zerlegen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<BedingungsBlock>>("bloecke");
        QTest::newRow("Titel, Zeilen, Fett") << "## Titel\nZeile 1\r\nZeile 2\n\n**Fett** Rest"
                                             << QList<BedingungsBlock>{{"Titel", true}, {"Zeile 1 Zeile 2", false},
                                                                       {"**Fett** Rest", false}};
        QTest::newRow("Windows gleich Unix") << "## Titel\r\nZeile 1\r\nZeile 2\r\n\r\n**Fett** Rest"
                                             << QList<BedingungsBlock>{{"Titel", true}, {"Zeile 1 Zeile 2", false},
                                                                       {"**Fett** Rest", false}};
        // A title needs a blank and some text after the two signs. "##Wort" lacks the blank and
        // the others lack the text, so all three are ordinary lines and run together into one
        // paragraph.
        QTest::newRow("kein Titel") << "##Wort\n##  \n##"
                                    << QList<BedingungsBlock>{{"##Wort ## ##", false}};
        // A title ends the paragraph before it and starts a new one after it, even without empty
        // lines. Blanks at both ends of a line are removed.
        QTest::newRow("Titel beendet Absatz") << "  eins  \n## Zwei  \ndrei"
                                              << QList<BedingungsBlock>{{"eins", false}, {"Zwei", true}, {"drei", false}};
        // Lines with nothing but blanks count as empty, so there is no block at all instead of an
        // empty one.
        QTest::newRow("leer") << "\n \n" << QList<BedingungsBlock>{};
    }

    void zerlegen()
    {
        QFETCH(QString, text);
        QFETCH(QList<BedingungsBlock>, bloecke);
        QCOMPARE(zerlegeBedingungen(text), bloecke);
    }

    // Splits one block into spans, each with a flag that is true for bold. Blanks around the marks
    // belong to the neighbouring span, as in " Rest" and " b ".
    void fett_data()
    {
        QTest::addColumn<QString>("block");
        QTest::addColumn<QList<TextSpanne>>("spannen");
        QTest::newRow("Anfang") << "**Fett** Rest" << QList<TextSpanne>{{"Fett", true}, {" Rest", false}};
        QTest::newRow("zwei") << "**a** b **c**" << QList<TextSpanne>{{"a", true}, {" b ", false}, {"c", true}};
        // A mark closes at the next pair of stars, not at the last one: "a" is bold, and the
        // leftover pair has no partner and stays in the text as "b**".
        QTest::newRow("kürzeste") << "**a**b**" << QList<TextSpanne>{{"a", true}, {"b**", false}};
        // Bold needs at least one character between the marks, so four stars in a row are plain
        // text.
        QTest::newRow("leer zwischen") << "****" << QList<TextSpanne>{{"****", false}};
        QTest::newRow("HTML") << "<b>x</b>" << QList<TextSpanne>{{"<b>x</b>", false}};
    }

    void fett()
    {
        QFETCH(QString, block);
        QFETCH(QList<TextSpanne>, spannen);
        QCOMPARE(fettSpannen(block), spannen);
    }

    // The text is shown as text: HTML keeps its brackets; bold comes from the markup only.
    void darstellung()
    {
        NetzBedingungenText text(QStringLiteral("## Titel\n<b>x</b> und **fett**"));
        QCOMPARE(text.document()->toPlainText(), "Titel\n<b>x</b> und fett");
        const QTextBlock titel = text.document()->firstBlock();
        // A title is set in weight 600, while bold inside a paragraph has 700, so the two remain
        // distinguishable here.
        QCOMPARE(titel.begin().fragment().charFormat().fontWeight(), 600);
        // The first block has no margin above it, so the text begins at the top edge. The
        // paragraph after it keeps a distance of 8.
        QCOMPARE(titel.blockFormat().topMargin(), 0.0);
        const QTextBlock absatz = titel.next();
        QCOMPARE(absatz.blockFormat().topMargin(), 8.0);
        QCOMPARE(absatz.blockFormat().lineHeight(), 145.0);
        // Collects the weight of each run of equal format. The paragraph has just two: "<b>x</b>
        // und " with 400 and "fett" with 700, so the HTML tag has made nothing bold.
        QList<int> gewichte;
        for (auto it = absatz.begin(); !it.atEnd(); ++it)
            gewichte.append(it.fragment().charFormat().fontWeight());
        QCOMPARE(gewichte, (QList<int>{400, 700}));
        QVERIFY(text.isReadOnly());
        QCOMPARE(text.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }

    // Long terms scroll inside a box of at most 320 px.
    void hoechstens320()
    {
        QString lang;
        // The empty line after each sentence makes it a paragraph of its own. Forty of them are
        // far higher than the box may become.
        for (int i = 0; i < 40; ++i)
            lang += QStringLiteral("Zeile %1 der Bedingungen\n\n").arg(i);
        QWidget fenster;
        auto *layout = new QVBoxLayout(&fenster);
        auto *text = new NetzBedingungenText(lang);
        layout->addWidget(text);
        // The stretch takes the room left over in the window of 900, so the measured height is the
        // widget's own limit and not the space it was given.
        layout->addStretch(1);
        fenster.resize(600, 900);
        fenster.show();
        // The layout gives the widget its final size when the window is shown, so height and
        // scroll range are read only after that.
        QVERIFY(QTest::qWaitForWindowExposed(&fenster));
        QCOMPARE(text->height(), 320);
        QVERIFY(text->verticalScrollBar()->maximum() > 0);
    }
};

// Both classes use Q_OBJECT inside a .cpp file, so the moc output is included at the end, where
// their definitions are already known.
QUORVEL_TEST(NetzInhaltTest)
QUORVEL_TEST(NetzBedingungenTest)
#include "test_netz_inhalt.moc"
