/*
 * Covers the crew requests from two sides. AnfragenModellTest reads records from JSON and pins
 * down the wording, the defaults and the inputs that must fail. PersonalSchreibenTest calls
 * PersonalRepository against a fake server and compares the bodies byte for byte, since an omitted
 * key, an empty text and an empty body are three different messages. A missing id makes reading
 * throw, while many other gaps are filled with defaults.
 */
#include "core/formatfehler.h"
#include "features/personal/data/personalrepository.h"
#include "features/personal/models/anfrage.h"
#include "features/personal/models/anfrage_ergebnis.h"
#include "features/personal/models/kandidat.h"
#include "support/jsontest.h"
#include "support/repoumgebung.h"
#include "support/testmain.h"
#include "support/warte.h"

#include <QtTest>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// The smallest answer that the writes below accept: a demand under 'platz' with an id. The results
// 9 and "Rigging" expected in koerper() come from here.
const char *bedarfAntwort = "{'platz':{'id':9,'title':'Rigging'}}";

} // namespace

// The request and candidate records, read without a network.
class AnfragenModellTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void kurzfassung_data()
    {
        QTest::addColumn<QByteArray>("zaehler");
        QTest::addColumn<QString>("text");
        // One acceptance outweighs the two open requests, so the text names the acceptance and
        // says nothing about waiting.
        QTest::newRow("3 gefragt, 1 zugesagt") << QByteArray("{'gesamt':3,'offen':2,'zugesagt':1}") << "3 gefragt · 1 zugesagt";
        QTest::newRow("2 offen") << QByteArray("{'gesamt':2,'offen':2}") << "2 gefragt · wartet auf Antwort";
        // The same holds for a confirmation: the request that is still open is not mentioned.
        QTest::newRow("1 bestätigt, 1 offen") << QByteArray("{'gesamt':2,'offen':1,'bestaetigt':1}") << "2 gefragt · 1 bestätigt";
        // Refusals add nothing to the text, which leaves just the total. With no requests at all
        // the text is empty and does not read "0 gefragt".
        QTest::newRow("alle abgesagt") << QByteArray("{'gesamt':4,'abgelehnt':4}") << "4 gefragt";
        QTest::newRow("keiner") << QByteArray("{}") << "";
    }
    void kurzfassung()
    {
        QFETCH(QByteArray, zaehler);
        QFETCH(QString, text);
        QCOMPARE(AnfragenZaehler::fromJson(hochkommaJson(zaehler)).kurzfassung(), text);
    }

    void ergebnisText_data()
    {
        QTest::addColumn<QByteArray>("ergebnis");
        QTest::addColumn<QString>("text");
        QTest::newRow("unterwegs") << QByteArray("{'angefragt':true,'mail_versendet':true}") << "angefragt, E-Mail ist unterwegs";
        // The request was entered even though the mail failed. The text has to say both, with the
        // mail error in brackets if there is one.
        QTest::newRow("Mailfehler") << QByteArray("{'angefragt':true,'mail_versendet':false,'mail_fehler':'SMTP 550'}")
                                    << "eingetragen, aber die E-Mail ging nicht raus (SMTP 550)";
        QTest::newRow("ohne Mailfehler") << QByteArray("{'angefragt':true}") << "eingetragen, aber die E-Mail ging nicht raus";
        QTest::newRow("schon") << QByteArray("{'grund':'bereits_angefragt'}") << "war schon angefragt";
        QTest::newRow("nicht verfügbar") << QByteArray("{'grund':'nicht_verfuegbar'}") << "steht nicht zur Verfügung";
        // A reason without wording of its own falls back to a general sentence and is not shown
        // raw.
        QTest::newRow("anderer Grund") << QByteArray("{'grund':'gesperrt'}") << "nicht angefragt";
    }
    void ergebnisText()
    {
        QFETCH(QByteArray, ergebnis);
        QFETCH(QString, text);
        QCOMPARE(AnfrageErgebnis::fromJson(hochkommaJson(ergebnis)).text(), text);
    }

    void anfrageLesen()
    {
        const Anfrage a = Anfrage::fromJson(hochkommaJson(
            "{'id':4,'status':'zugesagt','nachricht':'   ','hat_angebot':'1','created_at':'2026-05-02 10:00'}"));
        // Without a separate status text the status itself is used.
        QCOMPARE(a.statusText, "zugesagt");
        QCOMPARE(a.name, "Ohne Namen");
        // A message made of blanks counts as none; real text is trimmed, as ' Gern! ' shows
        // further down.
        QVERIFY(!a.nachricht);
        // Here the text '1' does not count as true; it takes a real JSON true, as the check on
        // request 5 shows.
        QVERIFY(!a.hatAngebot);
        QCOMPARE(a.angefragtAm, "2026-05-02 10:00");
        QVERIFY(a.kannBestaetigt());
        // An acceptance is still open, because the planner has yet to confirm it. A status of
        // 'abgesagt' is not.
        QVERIFY(a.istOffen());
        QVERIFY(Anfrage::fromJson(hochkommaJson("{'id':5,'hat_angebot':true,'nachricht':' Gern! '}")).hatAngebot);
        QCOMPARE(Anfrage::fromJson(hochkommaJson("{'id':5,'nachricht':' Gern! '}")).nachricht, "Gern!");
        QVERIFY(!Anfrage::fromJson(hochkommaJson("{'id':5,'status':'abgesagt'}")).istOffen());
    }

    void anfragenOhneIdScheitern()
    {
        // One entry without an id fails the whole list, although the first entry is fine. The
        // error names the missing field.
        QVERIFY(formatFehlerVon([] { (void)AnfragenStand::fromJson(hochkommaJson("{'anfragen':[{'id':1},{'name':'x'}]}")); })
                    .contains("id"));
        // An answer that is no object gives an empty list and does not throw.
        QCOMPARE(AnfragenStand::fromJson(hochkommaJson("[1]")).anfragen.size(), 0);
    }

    void kandidatLesen()
    {
        const Kandidat k = Kandidat::fromJson(hochkommaJson(
            "{'id':5,'name':'J. Berger','belegt':[{'number':'P-1051','name':'Messe'}],'abwesend':[{'von':'x'}]}"));
        QCOMPARE(k.name(), "J. Berger");
        // An entry in the list is enough to count as absent, even if its date is unreadable.
        QVERIFY(k.abwesend());
        QCOMPARE(k.belegt.first().number, "P-1051");
        // The name is chosen in steps: first and last name win over 'name', and with none of them
        // the id stands in, so that two nameless candidates can be told apart.
        QCOMPARE(Kandidat::fromJson(hochkommaJson("{'id':6}")).name(), "Ohne Namen (#6)");
        QCOMPARE(Kandidat::fromJson(hochkommaJson("{'id':6,'first_name':'Jana','last_name':'Berger','name':'x'}")).name(),
                 "Jana Berger");
    }

    void kandidatenAntwort()
    {
        // A bare list is not searched for candidates, even though its entry would be valid.
        QCOMPARE(KandidatenResult::fromJson(hochkommaJson("[{'id':1}]")).kandidaten.size(), 0);
        QVERIFY(!KandidatenResult::fromJson(hochkommaJson("[{'id':1}]")).hatZeiten);
        QVERIFY(KandidatenResult::fromJson(hochkommaJson("{'hat_zeiten':1}")).kandidaten.isEmpty());
        // A missing 'kandidaten' is taken as empty, but a value of the wrong kind is an error.
        QVERIFY(formatFehlerVon([] { (void)KandidatenResult::fromJson(hochkommaJson("{'kandidaten':5}")); })
                    .contains("kandidaten"));
    }
};

// The writes and reads of the demand page against the fake server.
class PersonalSchreibenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void koerper_data()
    {
        QTest::addColumn<QString>("pfad");
        QTest::addColumn<QByteArray>("body");
        // The row names pick the call in koerper(), so a new row needs its own branch there.
        QTest::newRow("destroy") << "/api/v1/personal/9/weg" << QByteArray("{}");
        QTest::newRow("destroy trotzdem") << "/api/v1/personal/9/weg" << QByteArray(R"({"trotzdem":"1"})");
        // destroy sends an empty object where clearExternal sends no body at all.
        QTest::newRow("clearExternal") << "/api/v1/personal/9/extern/weg" << QByteArray();
        // All five fields are sent, the unused ones as empty texts.
        QTest::newRow("assignExternal") << "/api/v1/personal/9/extern"
                                        << QByteArray(R"({"ext_name":"Keller","ext_first_name":"","ext_company":"","ext_email":"","ext_phone":""})");
        // The 4 in this path is the id of a request, while the other paths carry the demand id 9.
        QTest::newRow("decide") << "/api/v1/personal/anfrage/4" << QByteArray(R"({"was":"absagen"})");
        QTest::newRow("assignCrew") << "/api/v1/personal/9/besetzen" << QByteArray(R"({"crew_id":5})");
        // The note was never set and is still sent, as an empty text.
        QTest::newRow("saveDays") << "/api/v1/personal/9/zeiten"
                                  << QByteArray(R"({"tage":{"2026-05-09":{"start":"08:00","end":"16:00","note":""}}})");
        QTest::newRow("update") << "/api/v1/personal/9/bearbeiten" << QByteArray(R"({"title":"Neu"})");
    }
    void koerper()
    {
        QFETCH(QString, pfad);
        QFETCH(QByteArray, body);
        RepoUmgebung<PersonalRepository> u;
        u.server.route("POST", pfad, Antwort::json(ausHochkomma(bedarfAntwort)));
        const QString fall = QString::fromLatin1(QTest::currentDataTag());
        if (fall == u"destroy")
            warteAuf(u.repo.destroy(9));
        else if (fall == u"destroy trotzdem")
            warteAuf(u.repo.destroy(9, true));
        else if (fall == u"clearExternal")
            QCOMPARE(warteAuf(u.repo.clearExternal(9)).id, 9);
        else if (fall == u"assignExternal")
            QCOMPARE(warteAuf(u.repo.assignExternal(9, QStringLiteral("Keller"), {}, {}, {}, {})).title, "Rigging");
        else if (fall == u"decide")
            QCOMPARE(warteAuf(u.repo.decide(4, QStringLiteral("absagen"))).id, 9);
        else if (fall == u"assignCrew")
            QCOMPARE(warteAuf(u.repo.assignCrew(9, 5)).id, 9);
        else if (fall == u"saveDays") {
            BedarfZeit zeit;
            zeit.start = QStringLiteral("08:00");
            zeit.end = QStringLiteral("16:00");
            (void)warteAuf(u.repo.saveDays(9, {{QStringLiteral("2026-05-09"), zeit}}));
        } else if (fall == u"update") {
            JsonObjekt aenderung{{QStringLiteral("title"), QStringLiteral("Neu")}};
            (void)warteAuf(u.repo.update(9, aenderung));
        }
        const FakeServer::Anfrage a = u.server.letzteAnfrage();
        QCOMPARE(a.body, body);
        // These writes carry no idempotency key, in contrast to ask() below.
        QVERIFY(a.header("Idempotency-Key").isEmpty());
    }

    void ask_data()
    {
        QTest::addColumn<QString>("antwortAn");
        QTest::addColumn<bool>("ohneZeiten");
        QTest::addColumn<QByteArray>("body");
        // Options that are not used are left out of the body altogether; they are not sent as
        // empty or false.
        QTest::newRow("mit Zeiten, ohne Antwort-an") << "" << false << QByteArray(R"({"crew_ids":[5,7]})");
        QTest::newRow("ohne Zeiten, ich") << "ich" << true
                                          << QByteArray(R"({"crew_ids":[5,7],"ohne_zeiten":"1","antwort_an":"ich"})");
    }
    void ask()
    {
        QFETCH(QString, antwortAn);
        QFETCH(bool, ohneZeiten);
        QFETCH(QByteArray, body);
        RepoUmgebung<PersonalRepository> u;
        u.server.route("POST", "/api/v1/personal/9/anfragen",
                       Antwort::json(ausHochkomma("{'platz':{'id':9},'ergebnisse':[{'crew_id':5,'angefragt':true,"
                                                  "'mail_versendet':true},{'crew_id':7,'grund':'nicht_verfuegbar'}]}")));
        // The table cannot hold a missing value, so an empty text stands for it and is turned into
        // nullopt here. The last argument travels as a header and must not show up in the body.
        const AnfrageAntwort a = warteAuf(u.repo.ask(9, {5, 7}, antwortAn.isEmpty() ? std::nullopt : std::optional(antwortAn),
                                                     ohneZeiten, QStringLiteral("k-9")));
        QCOMPARE(a.ergebnisse.size(), 2);
        // The results keep the order of the answer, and person 7 is listed although the request to
        // them was refused.
        QCOMPARE(a.ergebnisse[1].crewId, 7);
        QCOMPARE(u.server.letzteAnfrage().body, body);
        QCOMPARE(u.server.letzteAnfrage().header("Idempotency-Key"), "k-9");
    }

    void askOhneBedarfScheitert()
    {
        RepoUmgebung<PersonalRepository> u;
        // The answer lacks 'platz', so the demand has no id to read. The call has to fail here and
        // not hand back a demand without an id.
        u.server.route("POST", "/api/v1/personal/9/anfragen", Antwort::json(ausHochkomma("{'ergebnisse':[]}")));
        QVERIFY(fehlerVon<FormatFehler>(u.repo.ask(9, {5}, {}, false, QStringLiteral("k"))).text.contains("id"));
    }

    void lesen()
    {
        RepoUmgebung<PersonalRepository> u;
        u.server.route("GET", "/api/v1/personal/9/kandidaten",
                       Antwort::json(ausHochkomma("{'kandidaten':[{'id':5}],'hat_zeiten':true}")));
        u.server.route("GET", "/api/v1/personal/9/anfragen",
                       Antwort::json(ausHochkomma("{'anfragen':[{'id':4}],'zaehler':{'gesamt':1,'offen':1}}")));
        // The offer is binary data and must come back unchanged, without being read as JSON.
        u.server.route("GET", "/api/v1/personal/anfrage/4/angebot", Antwort::daten("%PDF-1.4", "application/pdf"));
        QVERIFY(warteAuf(u.repo.kandidaten(9)).hatZeiten);
        // The counters pass through the same wording as in kurzfassung(): one asked, one open, so
        // the text says that an answer is awaited.
        QCOMPARE(warteAuf(u.repo.anfragen(9)).zaehler.kurzfassung(), "1 gefragt · wartet auf Antwort");
        QCOMPARE(warteAuf(u.repo.anfrageAngebot(4)), "%PDF-1.4");
    }
};

QUORVEL_TEST(AnfragenModellTest)
QUORVEL_TEST(PersonalSchreibenTest)
#include "test_anfragen_daten.moc"
