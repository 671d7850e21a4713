/*
 * Checks how calls for documents turn into HTTP requests and how the replies come back as values,
 * first on the repository alone, then through the providers of a signed-in session. A repository
 * test registers a canned reply for a path, awaits the call and reads the request the fake server
 * recorded last. The provider tests count requests per path instead, because there the repeated
 * fetch is set off by the clock or by a filter change, not by a direct call. Routes have to be
 * registered before the call that needs them.
 */
#include "core/polling.h"
#include "core/storage/storage_providers.h"
#include "features/belege/data/belegrepository.h"
#include "features/belege/presentation/beleg_providers.h"
#include "support/jsontest.h"
#include "support/repoumgebung.h"
#include "support/seitenumgebung.h"
#include "support/testmain.h"
#include "support/warte.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;
using Umgebung = RepoUmgebung<BelegRepository>;

// Shared reply of the writing calls. Tests that use it expect the message, and where they look
// further, document 9 and project 42, so changing a value here means changing those checks too.
const QByteArray ergebnisJson = ausHochkomma("{'meldung':'Erledigt.','beleg':{'id':9,'type':'angebot'},'projekt_id':42}");

} // namespace

// Each test slot builds its own environment, so the last recorded request always stems from that
// slot's own calls and no row sees the traffic of another.
class BelegRepositoryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An empty filter must vanish from the query altogether: no filter gives an empty query, not
    // "art=&status=". With both set, "art" comes before "status".
    void listeFragtNurNachGesetztenFiltern_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("abfrage");
        QTest::newRow("alle") << "" << "" << "";
        QTest::newRow("nur Status") << "" << "final" << "status=final";
        QTest::newRow("beide") << "rechnung" << "versendet" << "art=rechnung&status=versendet";
    }
    void listeFragtNurNachGesetztenFiltern()
    {
        QFETCH(QString, art);
        QFETCH(QString, status);
        QFETCH(QString, abfrage);
        Umgebung u;
        // The route names the path without a query, so one registration answers all three rows;
        // the query is checked separately below.
        u.server.route("GET", "/api/v1/belege", Antwort::json(ausHochkomma("{'belege':[{'id':1,'number':'RE-1'}]}")));
        const BelegListe liste = warteAuf(u.repo.liste(art, status));
        QCOMPARE(liste.belege.first().number, "RE-1");
        // Compares the whole query string, so an extra parameter or a changed order fails as well.
        QCOMPARE(u.server.letzteAnfrage().abfrage(), abfrage);
    }

    void lesen()
    {
        Umgebung u;
        u.server.route("GET", "/api/v1/belege/5", Antwort::json(ausHochkomma("{'id':5,'number':'RE-5'}")));
        // The permission arrives as the number 1 here and still has to be read as true.
        u.server.route("GET", "/api/v1/projekte/12/belege", Antwort::json(ausHochkomma("{'belege':[{'id':5}],'darf_anlegen':1}")));
        u.server.route("GET", "/api/v1/belege/5/senden", Antwort::json(ausHochkomma("{'beleg':{'id':5},'headline':'Senden'}")));
        u.server.route("GET", "/api/v1/belege/5/storno-senden", Antwort::json(ausHochkomma("{'beleg':{'id':5},'headline':'Storno'}")));
        QCOMPARE(warteAuf(u.repo.detail(5)).number, "RE-5");
        QVERIFY(warteAuf(u.repo.fuerProjekt(12)).darfAnlegen);
        QCOMPARE(warteAuf(u.repo.versandformular(5, false)).headline, "Senden");
        QCOMPARE(warteAuf(u.repo.versandformular(5, true)).headline, "Storno");
        // Has to follow the cancellation call directly, since only the last request is looked at.
        // It proves that the flag true leads to the "storno-senden" path.
        QCOMPARE(u.server.letzteAnfrage().pfad, "/api/v1/belege/5/storno-senden");
    }

    void downloads_data()
    {
        QTest::addColumn<QString>("was");
        QTest::addColumn<QString>("pfad");
        QTest::newRow("pdf") << "pdf" << "/api/v1/belege/5/pdf";
        QTest::newRow("xml") << "xml" << "/api/v1/belege/5/xml";
        // The preview hangs on project 42 and a document type, not on document 5, so its path is
        // built from different arguments than the other two.
        QTest::newRow("vorschau") << "vorschau" << "/api/v1/projekte/42/vorschau/angebot";
    }
    void downloads()
    {
        QFETCH(QString, was);
        QFETCH(QString, pfad);
        Umgebung u;
        // All rows get the same bytes; what tells them apart is the path under which the reply is
        // registered.
        u.server.route("GET", pfad, Antwort::daten("%PDF-1.4", "application/pdf"));
        // The conditional evaluates just the chosen branch, so a row creates one task and sends
        // one request. The task is move-only, hence the std::move when it is awaited.
        QCoro::Task<QByteArray> laden = was == u"pdf" ? u.repo.pdf(5)
                                      : was == u"xml" ? u.repo.xml(5)
                                                      : u.repo.vorschau(42, QStringLiteral("angebot"));
        QCOMPARE(warteAuf(std::move(laden)), "%PDF-1.4");
    }

    // The body depends on the document type and on which values are filled in. The expected lists
    // are compared in order, so they also fix the order of the fields.
    void festschreibenSchicktDenKoerperDerArt_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<QString>("datum");
        QTest::addColumn<QString>("bis");
        QTest::addColumn<QString>("sprache");
        QTest::addColumn<QStringList>("koerper");
        QTest::newRow("Angebot") << "angebot" << "2024-03-01" << "2024-03-15" << "de"
                                 << QStringList{"type=angebot", "doc_date=2024-03-01", "ref_doc_id=auto", "sprache=de",
                                                "valid_until=2024-03-15"};
        // An end date is passed in here too, yet "valid_until" must not show up in the body,
        // because among these rows only the offer sends it.
        QTest::newRow("Rechnung mit Datum") << "rechnung" << "2024-03-01" << "2024-03-15" << "de"
                                            << QStringList{"type=rechnung", "doc_date=2024-03-01", "ref_doc_id=auto",
                                                           "sprache=de"};
        // Empty values are treated differently: "doc_date" is still sent without a value, while
        // "valid_until" and "sprache" are left out.
        QTest::newRow("ohne Datum und Sprache")
            << "angebot" << "" << "" << "" << QStringList{"type=angebot", "doc_date=", "ref_doc_id=auto"};
    }
    void festschreibenSchicktDenKoerperDerArt()
    {
        QFETCH(QString, art);
        QFETCH(QString, datum);
        QFETCH(QString, bis);
        QFETCH(QString, sprache);
        QFETCH(QStringList, koerper);
        Umgebung u;
        u.server.route("POST", "/api/v1/projekte/42/beleg", Antwort::json(ergebnisJson));
        // "auto" must come out as "ref_doc_id" in the body, whereas "k-1" travels in the
        // Idempotency-Key header and must not appear among the body fields.
        const BelegErgebnis e = warteAuf(
            u.repo.festschreiben(42, art, QStringLiteral("auto"), datum, bis, QStringLiteral("k-1"), sprache));
        QCOMPARE(e.meldung, "Erledigt.");
        // The document in a result can be absent, as the sending test shows; it may be
        // dereferenced here because the shared reply contains one.
        QCOMPARE(e.beleg->id, 9);
        QCOMPARE(e.projektId, 42);
        const FakeServer::Anfrage a = u.server.letzteAnfrage();
        QCOMPARE(a.koerperWerte(), koerper);
        QCOMPARE(a.header("Idempotency-Key"), "k-1");
    }

    void sendenLaesstLeeresWeg_data()
    {
        QTest::addColumn<QStringList>("cc");
        QTest::addColumn<QStringList>("bcc");
        QTest::addColumn<bool>("knopf");
        QTest::addColumn<QString>("antwortAn");
        QTest::addColumn<QStringList>("koerper");
        // The text keeps its leading space and its final line break, so the body must not be
        // trimmed on the way.
        QTest::newRow("schlicht") << QStringList() << QStringList() << false << ""
                                  << QStringList{"to=a@x.de", "subject=Betreff", "body= Text\n"};
        QTest::newRow("alles") << QStringList{"b@x.de", "c@x.de"} << QStringList{"d@x.de"} << true << "ich"
                               << QStringList{"to=a@x.de",        "cc=b@x.de, c@x.de", "bcc=d@x.de", "subject=Betreff",
                                              "body= Text\n",     "mit_knopf=1",       "antwort_an=ich"};
    }
    void sendenLaesstLeeresWeg()
    {
        QFETCH(QStringList, cc);
        QFETCH(QStringList, bcc);
        QFETCH(bool, knopf);
        QFETCH(QString, antwortAn);
        QFETCH(QStringList, koerper);
        Umgebung u;
        u.server.route("POST", "/api/v1/belege/5/senden", Antwort::json("{}"));
        // A test column cannot leave a string out, so the empty string marks the row without a
        // reply choice and becomes nullopt.
        const std::optional<QString> antwort = antwortAn.isEmpty() ? std::nullopt : std::optional<QString>(antwortAn);
        const BelegErgebnis e = warteAuf(u.repo.senden(5, QStringLiteral("a@x.de"), cc, bcc, QStringLiteral("Betreff"),
                                                       QStringLiteral(" Text\n"), knopf, antwort, QStringLiteral("k-2")));
        // An empty JSON object is a valid reply: it gives no document and an empty message instead
        // of an error.
        QVERIFY(!e.beleg);
        QCOMPARE(e.meldung, "");
        QCOMPARE(u.server.letzteAnfrage().koerperWerte(), koerper);
        QCOMPARE(u.server.letzteAnfrage().header("Idempotency-Key"), "k-2");
    }

    // These four writes carry no idempotency key, unlike committing and sending. An empty list in
    // the last column means that the request must have no body at all.
    void schreibenOhneSchluessel_data()
    {
        QTest::addColumn<QString>("was");
        QTest::addColumn<QString>("pfad");
        QTest::addColumn<QStringList>("koerper");
        QTest::newRow("löschen") << "loeschen" << "/api/v1/belege/5/loeschen" << QStringList();
        QTest::newRow("Status") << "status" << "/api/v1/belege/5/status" << QStringList{"status=final"};
        QTest::newRow("Link") << "link" << "/api/v1/belege/5/link" << QStringList{"was=sperren"};
        QTest::newRow("zurück") << "zurueck" << "/api/v1/belege/5/positionen-zurueck" << QStringList();
    }
    void schreibenOhneSchluessel()
    {
        QFETCH(QString, was);
        QFETCH(QString, pfad);
        QFETCH(QStringList, koerper);
        Umgebung u;
        u.server.route("POST", pfad, Antwort::json(ergebnisJson));
        // The last branch takes whatever is none of the three named values, so a new row needs its
        // own branch or it would call positionenZurueck.
        QCoro::Task<BelegErgebnis> schreiben = was == u"loeschen" ? u.repo.loeschen(5)
                                             : was == u"status"   ? u.repo.statusSetzen(5, QStringLiteral("final"))
                                             : was == u"link"     ? u.repo.link(5, QStringLiteral("sperren"))
                                                                  : u.repo.positionenZurueck(5);
        QCOMPARE(warteAuf(std::move(schreiben)).meldung, "Erledigt.");
        const FakeServer::Anfrage a = u.server.letzteAnfrage();
        QCOMPARE(a.methode, "POST");
        // Without fields the raw bytes are checked, so not even an empty JSON object "{}" passes.
        if (koerper.isEmpty())
            QVERIFY(a.body.isEmpty());
        else
            QCOMPARE(a.koerperWerte(), koerper);
        QVERIFY(!a.hatHeader("Idempotency-Key"));
    }
};

// Works on the providers with a signed-in page environment, where the clock is under the test's
// control and nothing has to wait in real time for the next refresh.
class BelegProviderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tickHoltDetailUndListeNeu()
    {
        SeitenUmgebung u;
        QVERIFY(u.meldeAn(R"({"id":1,"role":"admin"})"));
        u.server.route("GET", "/api/v1/belege/5", Antwort::json(ausHochkomma("{'id':5}")));
        // Empty lists are enough, as only the number of requests matters for them.
        u.server.route("GET", "/api/v1/belege", Antwort::json(ausHochkomma("{'belege':[]}")));
        u.server.route("GET", "/api/v1/projekte/42/belege", Antwort::json(ausHochkomma("{'belege':[]}")));
        QCOMPARE(u.wert(belegDetailProvider(5)).id, 5);
        // The lists are read once so that they are loaded before the clock moves; their values are
        // not needed.
        u.wert(belegListeProvider);
        u.wert(projektBelegeProvider(42));
        // Fixes the starting count at one, so the two expected below means exactly one refresh.
        QCOMPARE(u.anfragenAn("/api/v1/belege/5"), 1);
        u.uhr.vorspulen(25000);
        // The three refreshes arrive independently, so the test waits until every path stands at
        // two.
        QVERIFY(warteBis([&] {
            return u.anfragenAn("/api/v1/belege/5") == 2 && u.anfragenAn("/api/v1/belege") == 2
                && u.anfragenAn("/api/v1/projekte/42/belege") == 2;
        }));
    }

    // Setting the filter alone must cause a new fetch with the matching query, and a new session
    // must begin with an empty filter so that the old choice does not carry over.
    void filterHoltListeUndStartetMitNeuerSitzungLeer()
    {
        SeitenUmgebung u;
        QVERIFY(u.meldeAn(R"({"id":1,"role":"admin"})"));
        u.server.route("GET", "/api/v1/belege", Antwort::json(ausHochkomma("{'belege':[]}")));
        u.wert(belegListeProvider);
        u.container.read(belegFilterProvider.notifier()).setze({QStringLiteral("rechnung"), QStringLiteral("final")});
        // Requests are counted by path, so the second one counts here although it carries a query.
        QVERIFY(warteBis([&] { return u.anfragenAn("/api/v1/belege") == 2; }));
        QCOMPARE(u.anfragenNach("/api/v1/belege").last().abfrage(), "art=rechnung&status=final");

        u.container.read(sitzungProvider.notifier()).neu();
        // Read right after the session change without waiting: the reset has to be visible at
        // once.
        QCOMPARE(u.container.read(belegFilterProvider), BelegFilter{});
    }
};

// The classes are declared in this source file, so the moc output has to be included after their
// full definitions.
QUORVEL_TEST(BelegRepositoryTest)
QUORVEL_TEST(BelegProviderTest)
#include "test_beleg_repository.moc"
