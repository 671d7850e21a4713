/*
 * Checks the data layer of the finance area without its page: what the repository sends, how
 * answers become models, and how the providers reset. The repository tests use a RepoUmgebung with
 * a fake server, wait for the asynchronous result and then inspect the recorded request. The model
 * tests call fromJson directly on JSON written with single quotes. The provider test needs a
 * signed-in session, because a new session is what clears the filter and the statement.
 */
#include "core/api/apiexception.h"
#include "features/finanzen/data/finanzen_repository.h"
#include "features/finanzen/presentation/finanzen_providers.h"
#include "support/jsontest.h"
#include "support/repoumgebung.h"
#include "support/seitenumgebung.h"
#include "support/testmain.h"
#include "core/storage/storage_providers.h"
#include "support/warte.h"

#include <QTemporaryDir>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;
using Umgebung = RepoUmgebung<FinanzenRepository>;

// Joins key and label as "key=label" in the order of the container, so one comparison checks keys,
// labels and order together.
QStringList schluessel(const Beschriftungen &b)
{
    QStringList liste;
    for (const auto &[k, v] : b)
        liste << k + u'=' + v;
    return liste;
}

} // namespace

// Covers requests and parsing. Most answers are kept as small as the reader allows, so the tests
// also show which fields may be left out.
class FinanzenRepositoryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void postenFragtNurNachGesetztemFilter_data()
    {
        // An empty zeit means no limit. The first row expects an empty query: default values are
        // left out and not sent as empty parameters.
        QTest::addColumn<bool>("alle");
        QTest::addColumn<QString>("zeit");
        QTest::addColumn<QString>("abfrage");
        QTest::newRow("nichts") << false << "" << "";
        QTest::newRow("alle im Monat") << true << "monat" << "zeigen=alle&zeit=monat";
        QTest::newRow("nur Zeit") << false << "vorjahr" << "zeit=vorjahr";
    }
    void postenFragtNurNachGesetztemFilter()
    {
        QFETCH(bool, alle);
        QFETCH(QString, zeit);
        QFETCH(QString, abfrage);
        Umgebung u;
        u.server.route("GET", "/api/v1/finanzen/posten", Antwort::json(ausHochkomma("{'posten':[{'id':1,'nummer':'RE-1'}]}")));
        const PostenListe liste = warteAuf(u.repo.posten(alle, zeit));
        QCOMPARE(liste.posten.first().nummer, "RE-1");
        QCOMPARE(u.server.letzteAnfrage().abfrage(), abfrage);
    }

    // Every write goes without an idempotency key, with its body and its long wait where it has one.
    void schreibenOhneSchluessel()
    {
        Umgebung u;
        // The answers use loose types on purpose: an amount as text with a decimal comma, 1 for
        // true, and a sum as text. They must arrive as 12.5, true and 100.0.
        u.server.route("POST", "/api/v1/finanzen/posten/7/bezahlt", Antwort::json("{\"gebucht\":\"12,5\"}"));
        u.server.route("POST", "/api/v1/finanzen/zahlung/9/weg", Antwort::json("{\"ok\":1}"));
        u.server.route("POST", "/api/v1/finanzen/zuordnen", Antwort::json("{\"gebucht\":2,\"summe\":\"100\",\"uebergangen\":1}"));
        u.server.route("POST", "/api/v1/finanzen/mahnen", Antwort::json(ausHochkomma(
                                                              "{'erzeugt':[{'id':3,'nummer':'M-1'},'kaputt'],'fehler':[{'nummer':'RE-9','grund':'Insolvenz'}]}")));
        QCOMPARE(warteAuf(u.repo.alsBezahlt(7, QStringLiteral("2026-03-02"))), 12.5);
        QCOMPARE(u.server.letzteAnfrage().body, "{\"datum\":\"2026-03-02\"}");
        QVERIFY(warteAuf(u.repo.zahlungLoesen(9)));
        // Releasing a payment needs no data beyond the id in the path.
        QVERIFY(u.server.letzteAnfrage().body.isEmpty());

        const QList<Zuordnung> zeilen{
            {.betrag = 1234.5, .documentId = 11, .quelle = QStringLiteral("camt"), .wertstellung = QStringLiteral("2024-05-02"),
             .zweck = QStringLiteral("RE-11")},
            {.betrag = 12, .documentId = 12, .quelle = QStringLiteral("camt"), .wertstellung = QStringLiteral("2024-05-03"),
             .zweck = QString()},
        };
        const ZuordnungErgebnis z = warteAuf(u.repo.zuordnen(zeilen));
        QCOMPARE(z.gebucht, 2);
        QCOMPARE(z.summe, 100.0);
        QCOMPARE(z.uebergangen, 1);
        // Compares the raw body, so the order of the fields counts too. Amounts go out as text
        // with a point and two decimals, 1234.5 as 1234.50 and 12 as 12.00, and an empty zweck is
        // sent and not left out.
        QCOMPARE(u.server.letzteAnfrage().body,
                 ausHochkomma("{'zeilen':[{'document_id':11,'betrag':'1234.50','wertstellung':'2024-05-02','zweck':'RE-11','quelle':'camt'},"
                              "{'document_id':12,'betrag':'12.00','wertstellung':'2024-05-03','zweck':'','quelle':'camt'}]}"));

        const MahnErgebnis m = warteAuf(u.repo.mahnen({4, 5}));
        QCOMPARE(u.server.letzteAnfrage().body, "{\"rechnungen\":[4,5]}");
        QCOMPARE(m.erzeugt.size(), 2);
        QCOMPARE(m.erzeugt.at(0).nummer, "M-1");
        // The element 'kaputt' is no object, yet it stays in the list as an entry with id 0. This
        // reader is more lenient than the one for invoices, where an entry without an id fails the
        // answer.
        QCOMPARE(m.erzeugt.at(1).id, 0);
        QCOMPARE(m.fehler.at(0).grund, "Insolvenz");

        // A payment and the dunning documents are created under a key of their own; releasing a
        // payment goes without one, and the booking takes the key its screen keeps.
        for (const FakeServer::Anfrage &a : u.server.anfragen()) {
            // Of the four requests made above, marking as paid and dunning must carry the header.
            // The other two must not, and zuordnen was called without a key here.
            const bool neu = a.pfad.endsWith(QStringLiteral("/bezahlt")) || a.pfad.endsWith(QStringLiteral("/mahnen"));
            QVERIFY2(a.hatHeader("Idempotency-Key") == neu, qPrintable(a.pfad));
        }
    }

    // An answer without gebucht counts as 0.0 booked, and one without ok as not released. Neither
    // is an error, so the caller has to look at the value before it reports success.
    void antwortOhneWerteGiltAlsNull()
    {
        Umgebung u;
        u.server.route("POST", "/api/v1/finanzen/posten/7/bezahlt", Antwort::json("{}"));
        u.server.route("POST", "/api/v1/finanzen/zahlung/9/weg", Antwort::json("[]"));
        QCOMPARE(warteAuf(u.repo.alsBezahlt(7, QStringLiteral("2026-03-02"))), 0.0);
        QVERIFY(!warteAuf(u.repo.zahlungLoesen(9)));
    }

    // The statement goes as the only part "auszug" with the file's bytes; a failure reaches the caller.
    void auszugAlsDatei()
    {
        Umgebung u;
        QTemporaryDir ordner;
        const QString pfad = ordner.filePath(QStringLiteral("AUSZUG.STA"));
        QFile datei(pfad);
        QVERIFY(datei.open(QIODevice::WriteOnly));
        datei.write(":20:STARTUMS\n:25:12345678/0001234567\n");
        // Closing writes the buffered bytes to disk; without it the upload could read an empty
        // file.
        datei.close();
        // A minimal answer with gaps: an empty and a null note, an amount as text, and a proposal
        // without ampel.
        u.server.route("POST", "/api/v1/finanzen/auszug", Antwort::json(ausHochkomma(
                                                              "{'format':'mt940','hinweise':['',null,'Zwei Buchungen ohne Betrag.'],"
                                                              "'vorschlaege':[{'betrag':'100','teile':[{'document_id':5,'betrag':60}]}]}")));
        const AuszugErgebnis a = warteAuf(u.repo.auszugLesen(pfad));
        QCOMPARE(a.format, "mt940");
        // The empty and the null note are dropped, so the page has no blank lines to deal with.
        QCOMPARE(a.hinweise, QStringList{"Zwei Buchungen ohne Betrag."});
        // Without an ampel in the answer a proposal is "grau".
        QCOMPARE(a.vorschlaege.first().ampel, "grau");
        QCOMPARE(a.vorschlaege.first().teile.first().documentId, 5);
        const FakeServer::Anfrage anfrage = u.server.letzteAnfrage();
        // Exactly one part, written as part name and file name. The file name keeps its capital
        // letters.
        QCOMPARE(anfrage.teileKurz(), QStringList{"auszug@AUSZUG.STA"});
        QCOMPARE(anfrage.teile.first().daten, ":20:STARTUMS\n:25:12345678/0001234567\n");
        QVERIFY(!anfrage.hatHeader("Idempotency-Key"));

        // Replaces the answer for the same path, so the second upload of the same file is
        // rejected.
        u.server.route("POST", "/api/v1/finanzen/auszug", Antwort::fehler(422, QStringLiteral("validation"), {"Unbekanntes Format."}));
        QVERIFY(fehlerVon<ApiException>(u.repo.auszugLesen(pfad)).displayMessage().contains(u"Unbekanntes Format."));
    }

    // Shows what the readers put in place of absent, null or oddly typed values.
    void lesenMitVorgaben()
    {
        // The id comes as text and is accepted. An invoice needs nothing else: the state becomes
        // "offen", the open amount 0, and the due date stays unset.
        const PostenListe l = PostenListe::fromJson(hochkommaJson("{'posten':[{'id':'3'}],'zeitraeume':{}}"));
        const OffenerPosten &p = l.posten.first();
        QCOMPARE(p.stand, "offen");
        QCOMPARE(p.offen, 0.0);
        QVERIFY(!p.faellig);
        // An empty zeitraeume falls back to the built-in periods in this order; the empty key
        // stands for no limit.
        QCOMPARE(schluessel(l.zeitraeume),
                 (QStringList{"=ohne Einschränkung", "monat=dieser Monat", "vormonat=letzter Monat", "quartal=dieses Quartal",
                              "jahr=dieses Jahr", "vorjahr=letztes Jahr"}));
        // As soon as the server names periods, they replace the built-in list completely and do
        // not add to it. A null label falls back to its key, so monat shows as "monat".
        const PostenListe eigen = PostenListe::fromJson(hochkommaJson("{'zeitraeume':{'monat':null,'jahr':'Kalenderjahr'}}"));
        QCOMPARE(schluessel(eigen.zeitraeume), (QStringList{"monat=monat", "jahr=Kalenderjahr"}));

        const ZahlungsVerlauf v = ZahlungsVerlauf::fromJson(hochkommaJson(
            "{'rechnung':{'nummer':'RE-1','brutto':'1.190'},'zahlungen':[{'id':9,'betrag':100}],'quellen':{'camt':'Bank'}}"));
        // A payment that names no source counts as entered by hand.
        QCOMPARE(v.zahlungen.first().quelle, "hand");
        // Three steps: the label from the answer first, then a built-in one such as MT940, and
        // last the key itself. "bar" keeps its small letters, so MT940 is not just the key in
        // capitals.
        QCOMPARE(v.quellenText(QStringLiteral("camt")), "Bank");
        QCOMPARE(v.quellenText(QStringLiteral("mt940")), "MT940");
        QCOMPARE(v.quellenText(QStringLiteral("bar")), "bar");

        const Mahnlauf m = Mahnlauf::fromJson(hochkommaJson(
            "{'rechnungen':[{'id':1,'rechnung':null},{'id':2,'rechnung':'x','schritt':'mahnung'},{'id':3,'rechnung':{'summe':106.23}}]}"));
        // Null means there is no rechnung at all, while a value of the wrong type, 'x', gives one
        // with the sum 0. Check for presence before reading the sum.
        QVERIFY(!m.rechnungen.at(0).rechnung);
        QCOMPARE(m.rechnungen.at(1).rechnung->summe, 0.0);
        QCOMPARE(m.rechnungen.at(2).rechnung->summe, 106.23);
        // Just the second entry has a schritt, and that is what makes a row due.
        QCOMPARE(m.faellige().size(), 1);
        // The answer has no regeln, so the defaults apply: a reminder after 7 days, a dunning
        // letter after 14, and 14 days to pay.
        QCOMPARE(m.regeln.erinnerungTage, 7);
        QCOMPARE(m.regeln.mahnungTage, 14);
        QCOMPARE(m.regeln.fristTage, 14);
    }

    // A missing id fails the whole answer, also inside a list element that is no object.
    void fehlendeIdScheitert_data()
    {
        // The JSON stays in single quotes until the test converts it; art selects the reader that
        // gets it.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("art");
        QTest::newRow("Posten") << QByteArray("{'posten':[{'nummer':'RE-1'}]}") << "posten";
        QTest::newRow("Posten kein Objekt") << QByteArray("{'posten':[1]}") << "posten";
        QTest::newRow("Zahlung") << QByteArray("{'zahlungen':[{'betrag':1}]}") << "verlauf";
        QTest::newRow("Mahnzeile") << QByteArray("{'rechnungen':[{'nummer':'RE-1'}]}") << "mahnlauf";
        // The gap sits two levels down and still fails the whole statement. The proposal around it
        // needs no id.
        QTest::newRow("Vorschlagsteil") << QByteArray("{'vorschlaege':[{'teile':[{'betrag':1}]}]}") << "auszug";
    }
    void fehlendeIdScheitert()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, art);
        const JsonWert wert = hochkommaJson(json);
        const QString fehler = formatFehlerVon([&] {
            if (art == u"posten")
                PostenListe::fromJson(wert);
            else if (art == u"verlauf")
                ZahlungsVerlauf::fromJson(wert);
            else if (art == u"mahnlauf")
                Mahnlauf::fromJson(wert);
            else
                AuszugErgebnis::fromJson(wert);
        });
        // Compares just the start of the message, so the rows need not say which field is
        // reported.
        QVERIFY2(fehler.startsWith(u"Feld \""), qPrintable(fehler));
    }
};

// The filter and the statement start afresh with a new session; the reading survives otherwise.
class FinanzenProviderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Walks the statement through its states: nothing read, loading, read, and back to nothing
    // read after a new session.
    void neueSitzungSetztZurueck()
    {
        SeitenUmgebung u;
        QVERIFY(u.meldeAn(R"({"id":1,"role":"admin"})"));
        u.server.route("POST", "/api/v1/finanzen/auszug", Antwort::json(ausHochkomma("{'format':'camt','vorschlaege':[{'betrag':5}]}")));
        QTemporaryDir ordner;
        QFile datei(ordner.filePath(QStringLiteral("a.xml")));
        QVERIFY(datei.open(QIODevice::WriteOnly));
        datei.write("<Document/>");
        datei.close();

        // Held in a variable so that the provider has a listener for the whole test.
        const auto abo = u.container.listen(auszugProvider, [](const auto &) {});
        QVERIFY(!u.container.read(auszugProvider).isLoading());
        // "Nothing read yet" is a finished state whose pointer is null, and neither loading nor an
        // error. That is why the waits below check hasValue and the pointer together.
        QVERIFY(!u.container.read(auszugProvider).value());
        u.container.read(postenFilterProvider.notifier()).setze({true, QStringLiteral("quartal")});
        u.container.read(auszugProvider.notifier()).lesen(datei.fileName());
        // Checked straight after the call, before events are processed: lesen must switch to
        // loading at once.
        QVERIFY(u.container.read(auszugProvider).isLoading());
        QVERIFY(warteBis([&] {
            const AsyncValue<AuszugZeiger> a = u.container.read(auszugProvider);
            return a.hasValue() && a.value();
        }));
        QCOMPARE(u.container.read(auszugProvider).value()->format, "camt");

        u.container.read(sitzungProvider.notifier()).neu();
        QVERIFY(warteBis([&] { return u.container.read(postenFilterProvider) == PostenFilter{}; }));
        // Back in the state from the start: a value is there, but its pointer is null.
        QVERIFY(warteBis([&] {
            const AsyncValue<AuszugZeiger> a = u.container.read(auszugProvider);
            return a.hasValue() && !a.value();
        }));
    }
};

// As both classes sit in this .cpp file, their moc output is included below, after the
// definitions.
QUORVEL_TEST(FinanzenRepositoryTest)
QUORVEL_TEST(FinanzenProviderTest)

#include "test_finanzen_repository.moc"
